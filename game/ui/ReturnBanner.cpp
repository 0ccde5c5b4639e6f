/*
 * Fills the return's tip line and win banner from the flow's last report whenever the component is
 * enabled. OnEnable picks one of three tips by the report's cause and, for a cleared map alone,
 * has detail() fill the placeholders before the banner is switched on or off. OnDisable hides the
 * banner.
 */
#include "game/ui/ReturnBanner.hpp"

#include "engine/core/scene_object.hpp"
#include "game/flow/StartControllerScript.hpp"

namespace game {

namespace {

void replaceAll(std::string& text, std::string_view key, const std::string& value) {
    // The search resumes behind the inserted value, so text just put in is not scanned again and
    // the loop ends even if a value contains the key.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

}  // namespace

void ReturnBanner::describe(tb::ClassBuilder<ReturnBanner>& b) {
    b.field("flow", &ReturnBanner::flow)
        .field("tipText", &ReturnBanner::tipText)
        .field("banner", &ReturnBanner::banner)
        .field("bannerDetail", &ReturnBanner::bannerDetail)
        .field("clearedTip", &ReturnBanner::clearedTip)
        .field("destroyedTip", &ReturnBanner::destroyedTip)
        .field("backTip", &ReturnBanner::backTip)
        .field("detailFormat", &ReturnBanner::detailFormat);
}

std::string ReturnBanner::detail(std::string format, const ReturnReport& report) {
    replaceAll(format, "{towers}", std::to_string(report.towersDestroyed));
    replaceAll(format, "{total}", std::to_string(report.totalTowers));
    replaceAll(format, "{balance}", std::to_string(report.balance));
    return format;
}

void ReturnBanner::OnEnable() {
    const ReturnReport report = flow ? flow->lastReturn() : ReturnReport{};
    const bool cleared = report.cause == ReturnCause::Cleared;
    if (tipText) {
        tipText->text = cleared                                  ? clearedTip
                        : report.cause == ReturnCause::Destroyed ? destroyedTip
                                                                 : backTip;
    }
    // detailFormat is passed by value, so its placeholders survive for the next return. 3 of 5
    // towers and a balance of 200 give "Towers destroyed: 3/5   Balance: 200" by default.
    if (bannerDetail && cleared) bannerDetail->text = detail(detailFormat, report);
    if (banner) banner->setActive(cleared);
}

void ReturnBanner::OnDisable() {
    if (banner) banner->setActive(false);
}

}  // namespace game
