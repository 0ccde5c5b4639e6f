/*
 * Fills an asset cache with named builders for the meshes, terrains, images and sounds that are
 * made in code. addGeneratedAssets calls one function per group, and each hands the cache a name,
 * a type and a callable that makes the asset. A name belongs to its type, so one name may stand
 * for several assets: "coin" is both an image and a sound. Builders that need another asset ask
 * the cache for it when they run, so the groups do not depend on each other's order.
 */
#include "engine/assets/generated/generated_catalogue.hpp"

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/assets/generated/capsule_mesh.hpp"
#include "engine/assets/generated/cone_mesh.hpp"
#include "engine/assets/generated/cylinder_mesh.hpp"
#include "engine/assets/generated/landscape_models.hpp"
#include "engine/assets/generated/map_terrains.hpp"
#include "engine/assets/generated/mesh_varieties.hpp"
#include "engine/assets/generated/music_presets.hpp"
#include "engine/assets/generated/plane_mesh.hpp"
#include "engine/assets/generated/scenery_models.hpp"
#include "engine/assets/generated/sound_presets.hpp"
#include "engine/assets/generated/sphere_mesh.hpp"
#include "engine/assets/generated/synth.hpp"
#include "engine/assets/generated/textures.hpp"
#include "engine/assets/generated/tower_models.hpp"
#include "engine/assets/generated/tower_wrecks.hpp"
#include "engine/assets/generated/ui_sprites.hpp"
#include "engine/assets/generated/vehicle_models.hpp"

namespace tb {
namespace {

// For the checker, grass, dirt and metal images; the others give sizes of their own.
constexpr int kTextureSize = 256;
constexpr int kIconSize = 128;
// Camouflage is seen on small faces only; half the ground's size builds in a quarter the time.
constexpr int kCamouflageSize = 128;
// The ground's grain tiles every 2.5 m: at 2 cm a texel it is as fine as a close view shows.
constexpr int kGroundDetailSize = 128;

// The names are what asset fields in authored files are checked against, so renaming an entry
// breaks the files that use it. The same holds for the groups below.
void addMeshes(AssetCache& cache) {
    // Unit sizes, as scaled by their objects' transforms.
    cache.define<MeshData>("box", [] { return makeBox(); });
    cache.define<MeshData>("cylinder", [] { return makeCylinder(); });
    cache.define<MeshData>("sphere", [] { return makeSphere(); });
    cache.define<MeshData>("cone", [] { return makeCone(); });
    cache.define<MeshData>("capsule", [] { return makeCapsule(); });
    cache.define<MeshData>("plane", [] { return makePlane(Vec2{1.0f}); });
}

void addModels(AssetCache& cache) {
    const struct {
        const char* name;
        TankLook look;
    } tanks[] = {
        {"scout", TankLook::Scout}, {"rhino", TankLook::Rhino}, {"titan", TankLook::Titan}};
    // Three looks with three parts each give nine meshes, from "scout_hull" to "titan_gun".
    for (const auto& t : tanks) {
        const std::string name = t.name;
        // Copied out so that the builders own their look; a reference to the loop variable or the
        // local table would dangle once this function returns.
        const TankLook look = t.look;
        cache.define<MeshData>(name + "_hull", [look] { return makeTankHull(look); });
        cache.define<MeshData>(name + "_turret", [look] { return makeTankTurret(look); });
        cache.define<MeshData>(name + "_gun", [look] { return makeTankGun(look); });
    }
    // The mesh goes by "track_loop"; "track_belt" is the name of an image in addTextures.
    cache.define<MeshData>("track_loop", [] { return makeTrackBelt(); });
    cache.define<MeshData>("jet", [] { return makeJet(); });

    const struct {
        const char* name;
        TowerLook look;
    } towers[] = {{"bunker", TowerLook::Bunker},
                  {"sentry", TowerLook::Sentry},
                  {"gun_tower", TowerLook::GunTower},
                  {"fortress", TowerLook::Fortress}};
    // Each look gives a body, a head and a wreck under one prefix, as in "bunker_body",
    // "bunker_head" and "bunker_wreck", so the three names can be formed from the tower's own.
    for (const auto& t : towers) {
        const std::string name = t.name;
        const TowerLook look = t.look;
        cache.define<MeshData>(name + "_body", [look] { return makeTowerBody(look); });
        cache.define<MeshData>(name + "_head", [look] { return makeTowerHead(look); });
        cache.define<MeshData>(name + "_wreck", [look] { return makeTowerWreck(look); });
    }
    cache.define<MeshData>("tower_plinth", [] { return makeTowerPlinth(); });
    cache.define<MeshData>("tower_beacon", [] { return makeTowerBeacon(); });

    cache.define<MeshData>("bush", [] { return makeBush(); });
    cache.define<MeshData>("ruin_wall", [] { return makeRuinWall(); });
    cache.define<MeshData>("barrier", [] { return makeBarrier(); });
    cache.define<MeshData>("trash_can", [] { return makeTrashCan(); });
    cache.define<MeshData>("gate_arch", [] { return makeGateArch(); });
    cache.define<MeshData>("windmill_tower", [] { return makeWindmillTower(); });
    // The three rotors here come from one builder and differ just in its arguments.
    cache.define<MeshData>("windmill_rotor", [] {
        return makeRotor(4, 5.5f, 0.7f, {0.92f, 0.92f, 0.9f, 1});
    });
    cache.define<MeshData>("radar_mast", [] { return makeRadarMast(); });
    cache.define<MeshData>("radar_dish", [] { return makeRadarDish(); });
    cache.define<MeshData>("helicopter", [] { return makeHelicopter(); });
    cache.define<MeshData>("main_rotor", [] {
        return makeRotor(2, 5.2f, 0.35f, {0.2f, 0.2f, 0.2f, 1});
    });
    cache.define<MeshData>("tail_rotor", [] {
        return makeRotor(2, 0.8f, 0.15f, {0.2f, 0.2f, 0.2f, 1});
    });
}

// A kind of scenery in varieties: its first look keeps the kind's own name, the one the maps
// place; the others are drawn in its place at spots of their own (mesh_varieties.hpp).
template <class Look>
void addKind(AssetCache& cache, const std::string& name, MeshData (*make)(Look), Look first,
             std::initializer_list<std::pair<const char*, Look>> others) {
    cache.define<MeshData>(name, [make, first] { return make(first); });
    // The list starts with the kind's own name, so the first look is one of the varieties too.
    // "boulder" ends up with "boulder", "boulder_slab" and "boulder_crag", each of them also a
    // mesh that can be asked for by itself.
    MeshVarieties varieties{{name}};
    for (const auto& [suffix, look] : others) {
        const std::string variety = name + "_" + suffix;
        // The look is copied by an init-capture, since it is a structured binding, which could not
        // be captured plainly before C++20.
        cache.define<MeshData>(variety, [make, look = look] { return make(look); });
        varieties.meshes.push_back(variety);
    }
    // Defined after the loop because the builder copies the list as it stands at this point; a
    // variety added later would be missing from it. It shares its name with the first mesh, under
    // another type.
    cache.define<MeshVarieties>(name, [varieties] { return varieties; });
}

// Every name in the braces becomes a suffix of the kind's name, so a new variety needs just a look
// and a suffix here.
void addVarieties(AssetCache& cache) {
    addKind(cache, "boulder", makeRock, RockLook::Boulder,
            {{"slab", RockLook::Slab}, {"crag", RockLook::Crag}});
    addKind(cache, "rock_spire", makeRock, RockLook::Spire,
            {{"twin", RockLook::TwinSpire}, {"column", RockLook::Column}});
    addKind(cache, "pine_tree", makeTree, TreeLook::Pine,
            {{"spruce", TreeLook::Spruce}, {"broadleaf", TreeLook::Broadleaf}});
    addKind(cache, "house", makeHouse, HouseLook::Cottage,
            {{"timber", HouseLook::Timber}, {"townhouse", HouseLook::Townhouse}});
}

// "mapN" is the heightmap of map N, "mapN_terrain" its mesh, "mapN_horizon" the land round it;
// the map's terrain collider and its renderer take the same name's heights.
void addTerrains(AssetCache& cache) {
    // Maps count from 1 and kMapCount is included. Map 2 defines "map2", "map2_terrain" and
    // "map2_horizon".
    for (int map = 1; map <= kMapCount; ++map) {
        const std::string name = "map" + std::to_string(map);
        cache.define<Heightmap>(name, [map] { return makeMapHeightmap(map); });
        // Takes the heights from the cache under the plain map name, not by building them again,
        // so mesh and heightmap agree. The builder holds a reference to the cache, which must
        // therefore stay at the same address for as long as the builder can run. The horizon below
        // works the same way.
        cache.define<MeshData>(name + "_terrain", [&cache, name, map] {
            return makeMapTerrainMesh(*cache.get<Heightmap>(name), map);
        });
        cache.define<MeshData>(name + "_horizon", [&cache, name, map] {
            return makeMapHorizonMesh(*cache.get<Heightmap>(name), map);
        });
    }
}

void addTextures(AssetCache& cache) {
    // A constant, so the lambdas can use it without capturing it, provided they pass it by value.
    // Turned into an ordinary variable, it would have to be captured.
    constexpr int n = kTextureSize;
    cache.define<Image>("white", [] { return solidTexture(4, 4, {255, 255, 255, 255}); });
    cache.define<Image>("checker", [] {
        return checkerTexture(n, n, 8, {200, 200, 200, 255}, {90, 90, 90, 255});
    });
    cache.define<Image>("grass", [] { return noiseTexture(n, n, grassLook()); });
    cache.define<Image>("dirt", [] { return noiseTexture(n, n, dirtLook()); });
    cache.define<Image>("ground_detail", [] {
        return noiseTexture(kGroundDetailSize, kGroundDetailSize, groundDetailLook());
    });
    cache.define<Image>("metal", [] { return noiseTexture(n, n, metalLook()); });
    // Per tank: woodland blotches on the Scout, desert bands on the Rhino, grey splinter on the
    // Titan.
    cache.define<Image>("camo_scout", [] {
        // The three camouflage images share a size and a builder; seed, cells and the two colours
        // set them apart, so a new tank needs its own set of these.
        return camouflageTexture(
            kCamouflageSize, kCamouflageSize,
            {.seed = 11, .cells = {3, 3}, .mid = {150, 140, 96, 255}, .dark = {88, 78, 62, 255}});
    });
    cache.define<Image>("camo_rhino", [] {
        return camouflageTexture(kCamouflageSize, kCamouflageSize,
                                 {.seed = 12,
                                  .cells = {4, 2},
                                  .mid = {214, 200, 170, 255},
                                  .dark = {150, 118, 92, 255}});
    });
    cache.define<Image>("camo_titan", [] {
        return camouflageTexture(kCamouflageSize, kCamouflageSize,
                                 {.seed = 13,
                                  .cells = {5, 5},
                                  .mid = {190, 196, 206, 255},
                                  .dark = {120, 124, 134, 255}});
    });
    cache.define<Image>("track_belt", [] {
        return stripesTexture(64, 16, 8, {34, 34, 30, 255}, {92, 90, 82, 255});
    });
}

void addSprites(AssetCache& cache) {
    // Usable in the lambdas without a capture, like its namesake in addTextures.
    constexpr int n = kIconSize;
    cache.define<Image>("button", [] {
        return roundedRectSprite({.fill = {255, 255, 255, 255}, .border = {40, 40, 40, 255}});
    });
    cache.define<Image>("panel", [] {
        // Larger than the icons, and see-through: the fill's alpha of 220 is about 86 percent and
        // the border's 60 about 24 percent.
        return roundedRectSprite({.width = 256,
                                  .height = 256,
                                  .cornerRadius = 32.0f,
                                  .fill = {20, 24, 30, 220},
                                  .border = {255, 255, 255, 60},
                                  .borderWidth = 3.0f});
    });
    cache.define<Image>("circle", [] { return circleSprite(n); });
    cache.define<Image>("ring", [] { return ringSprite(n, 10.0f); });
    const struct {
        const char* side;
        float degrees;
    } directions[] = {{"right", 0.0f}, {"up", 90.0f}, {"left", 180.0f}, {"down", 270.0f}};
    // Angles start at the right and go a quarter turn per side, with up at 90. Four sides and
    // three shapes make twelve sprites, such as "arrow_up" and "chevron_left".
    for (const auto& d : directions) {
        const std::string side = d.side;
        const float degrees = d.degrees;
        cache.define<Image>("arrow_" + side, [degrees] { return arrowSprite(n, degrees); });
        cache.define<Image>("chevron_" + side, [degrees] { return chevronSprite(n, degrees); });
        cache.define<Image>("triangle_" + side, [degrees] { return triangleSprite(n, degrees); });
    }
    cache.define<Image>("plus", [] { return plusSprite(n); });
    cache.define<Image>("minus", [] { return minusSprite(n); });
    cache.define<Image>("tank_icon", [] { return tankIcon(n); });
    cache.define<Image>("jet_icon", [] { return jetIcon(n); });
    cache.define<Image>("crosshair", [] { return crosshairIcon(n); });
    cache.define<Image>("coin", [] { return coinIcon(n); });
    cache.define<Image>("bomb", [] { return bombIcon(n); });
    // Each switch has an image per state, both from one builder, told apart by the flag.
    cache.define<Image>("speaker_on", [] { return speakerIcon(n, true); });
    cache.define<Image>("speaker_off", [] { return speakerIcon(n, false); });
    cache.define<Image>("music_on", [] { return musicIcon(n, true); });
    cache.define<Image>("music_off", [] { return musicIcon(n, false); });
}

void addSounds(AssetCache& cache) {
    const struct {
        const char* name;
        SoundRecipe (*recipe)();
    } effects[] = {
        {"tank_engine", sounds::tankEngine},
        {"cannon_shot", sounds::cannonShot},
        {"explosion", sounds::explosion},
        {"tower_gun_shot", sounds::towerGunShot},
        {"jet_engine", sounds::jetEngine},
        {"button_click", sounds::buttonClick},
        {"coin", sounds::coin},
        {"portal_chime", sounds::portalChime},
        {"tank_death", sounds::tankDeath},
    };
    // Each effect is defined twice under one name, as sound data and as a length, so that a length
    // can be asked for by itself. Both start from the same recipe and so cannot drift apart.
    for (const auto& e : effects) {
        // A copy of the function pointer; the recipe itself is made when a builder runs.
        const auto recipe = e.recipe;
        cache.define<SoundData>(e.name, [recipe] { return renderSound(recipe()); });
        cache.define<SoundLength>(e.name, [recipe] { return soundLength(recipe()); });
    }
    // Music follows the same pattern with its own render and length functions. A piece added to
    // musicPieces gets both entries here without further changes.
    for (const MusicPiece& p : musicPieces()) {
        const auto recipe = p.recipe;
        cache.define<SoundData>(p.name, [recipe] { return renderMusic(recipe()); });
        cache.define<SoundLength>(p.name, [recipe] { return musicLength(recipe()); });
    }
}

}  // namespace

std::span<const MusicPiece> musicPieces() {
    // Static, because the returned span just points at the array and would dangle if the array
    // ended with the call.
    static constexpr MusicPiece kPieces[] = {{"menu_music", music::menu},
                                             {"game_music", music::game}};
    return kPieces;
}

// The cache must outlive the builders added here, as those of the terrains keep a reference to it.
void addGeneratedAssets(AssetCache& cache) {
    addMeshes(cache);
    addModels(cache);
    addVarieties(cache);
    addTerrains(cache);
    addTextures(cache);
    addSprites(cache);
    addSounds(cache);
}

}  // namespace tb
