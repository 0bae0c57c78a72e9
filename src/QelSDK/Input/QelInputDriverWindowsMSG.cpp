/*
 * Makes a new message-fed driver on each call; only the mouse driver is given the window, since
 * the keyboard and character drivers register for all windows when they are opened.
 */
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"

#include "QelSDK/Input/QelCharCodeDriverWindows.h"
#include "QelSDK/Input/QelKeybordDriverWindowsMSG.h"
#include "QelSDK/Input/QelMouseDriverWindowsMSG.h"

namespace QelSDK {

std::shared_ptr<IKeybordDriver> CInputDriverWindowsMSG::CreateKeybordDriver() {
    return std::make_shared<CKeybordDriverWindowsMSG>();
}

std::shared_ptr<IMouseDriver> CInputDriverWindowsMSG::CreateMouseDriver() {
    return std::make_shared<CMouseDriverWindowsMSG>(hwnd_);
}

std::shared_ptr<ICharCodeDriver> CInputDriverWindowsMSG::CreateCharCodeDriver() {
    return std::make_shared<CCharCodeDriverWindows>();
}

}  // namespace QelSDK
