/*
 * Fills a new heightmap with fractal noise, one sample at a time, after passing the noise settings
 * through range checks.
 */
#include "engine/assets/generated/heightmap_noise.hpp"

#include "engine/assets/generated/parameter_check.hpp"
#include "engine/assets/generated/value_noise.hpp"

namespace tb {

Heightmap generateHeightmap(int width, int depth, float cellSize, const TerrainNoise& noise,
                            Vec2 origin) {
    Heightmap map(width, depth, cellSize, origin);
    const float featureSize = paramcheck::positive("terrain feature size", noise.featureSize);
    const FractalNoise fractal{
        .seed = noise.seed,
        .octaves = paramcheck::atLeast("terrain octaves", noise.octaves, 1),
        .persistence = paramcheck::within("terrain roughness", noise.roughness, 0.0f, 1.0f),
    };
    // The bounds come from the map, as its constructor may have raised the requested size.
    for (int z = 0; z < map.depth(); ++z) {
        for (int x = 0; x < map.width(); ++x) {
            const Vec3 p = map.samplePosition(x, z);
            const float n = fractalNoise(Vec2{p.x, p.z} / featureSize, fractal);
            // Maps n = 0 to minHeight and n = 1 to maxHeight; with 0 and 4, n = 0.25 gives 1 m.
            map.setSample(x, z, noise.minHeight + (noise.maxHeight - noise.minHeight) * n);
        }
    }
    return map;
}

}  // namespace tb
