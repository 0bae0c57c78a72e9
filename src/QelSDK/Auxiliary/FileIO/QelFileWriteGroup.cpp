/*
 * Turns the platform group's answer into 0 or 1 and logs the target that failed.
 */
#include "QelSDK/Auxiliary/FileIO/QelFileWriteGroup.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

int CFileWriteGroup::Commit(std::size_t count) {
    if (group_.Commit(count)) return 0;
    LogMessage(QEL_HERE, 0, SJIS("ファイルの書き込みに失敗 %s"), group_.FailedTarget().c_str());
    return 1;
}

}  // namespace QelSDK
