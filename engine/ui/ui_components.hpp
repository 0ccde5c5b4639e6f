#pragma once
// Adds every UI component class to the component registry (once; calling again is harmless).
//
// Wiring a button in scene data is setting its fields: PlayButton's UiButton gets
// onClickTarget = the StartControllerScript on "StartController" and onClickMethod =
// "SetupGame"; a map button adds onClickArgument = "1" for SelectMap(1); a drive button gets
// onHoldTarget = the MoveScript and onHoldMethod = "ForwardVoid".
namespace tb {

void registerUiComponents();

}  // namespace tb
