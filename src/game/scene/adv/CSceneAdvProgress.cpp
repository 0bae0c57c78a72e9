// The progress and preload statements of the story scene: the player's
// memories and stamps in the system data, the ending mode, and the warming
// of the texture cache (synchronously into the preload list, or in the
// background through the preloader). Only "<ThreadWait>" stops the runner.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "CSystemData.h"
#include "CTexturePreloader.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CSceneAdvImpl.h"

bool CSceneAdvImpl::OnLoadCache(const Tokens& tokens) {
    const int list = EvaluateExpression(tokens[1]);
    if (list < 0) preloadList_.clear();
    const std::vector<std::string> paths = GetLoadCacheList(list);
    if (paths.empty()) return false;
    // One image walks the list; the cache keeps what it loaded, the image
    // the last one.
    QelSDK::CTextuerImage image;
    for (const std::string& path : paths) image.Load(path);
    // One entry per texture: a script that repeats the statement must not
    // grow the list without end.
    if (!image.IsLoaded()) return false;
    for (const QelSDK::CTextuerImage& kept : preloadList_)
        if (kept.GetFileName() == image.GetFileName()) return false;
    preloadList_.push_back(image);
    return false;
}

bool CSceneAdvImpl::OnMemoryFlag(const Tokens& tokens) {
    const int n = EvaluateExpression(tokens[1]);
    if (systemData_) systemData_->SetMemoryFlag(n);
    return false;
}

bool CSceneAdvImpl::OnEndingMode(const Tokens& tokens) {
    endingMode_ = QelSDK::ToLower(tokens[1]) == "on";
    return false;
}

// Stamp n - 1 in the system data and script variable n + 10; a variable
// outside the 500 is reported, never written.
bool CSceneAdvImpl::OnHanko(const Tokens& tokens) {
    const int n = EvaluateExpression(tokens[1]);
    if (systemData_)
        systemData_->SetStamp(static_cast<int>(
            std::max<std::int64_t>(std::int64_t{n} - 1, std::numeric_limits<int>::min())));
    const std::int64_t variable = std::int64_t{n} + 10;
    if (variable < 0 || variable >= kScriptVariableCount) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("範囲外の値です %d"), n);
        return false;
    }
    variables_[static_cast<std::size_t>(variable)] = QelSDK::CDataValue(1);
    return false;
}

bool CSceneAdvImpl::OnThreadEffect(const Tokens& tokens) {
    if (IsSkipping()) return false;
    const int effect = EvaluateExpression(tokens[1]);
    const int a = tokens.size() > 2 ? EvaluateExpression(tokens[2]) : 0;
    const int b = tokens.size() > 3 ? EvaluateExpression(tokens[3]) : 0;
    const std::vector<std::string> paths = GetEffectTextureList(effect, a, b);
    if (services_.preloader)
        for (const std::string& path : paths) services_.preloader->Request(path);
    return false;
}

bool CSceneAdvImpl::OnThreadLoad(const Tokens& tokens) {
    const int picture = FileNumberArgument(tokens[1]);
    std::string path = ImagePath(picture);
    if (path.empty()) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("指定した番号のファイル名が不明 %d"), picture);
        return false;
    }
    if (IsSkipping()) return false;
    // A stand picture's description lies beside its picture.
    if (QelSDK::ToLower(QelSDK::GetPathExtension(path)) == "txt")
        path.replace(path.size() - 3, 3, "png");
    if (services_.preloader) services_.preloader->Request(path);
    return false;
}

bool CSceneAdvImpl::OnThreadClear(const Tokens&) {
    if (!IsSkipping() && services_.preloader) services_.preloader->Clear();
    return false;
}

bool CSceneAdvImpl::OnThreadWait(const Tokens&) {
    if (IsSkipping()) return false;
    waitState_ = 9;
    return true;
}
