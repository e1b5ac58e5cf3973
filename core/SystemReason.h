// The system's reason for a failed file operation, in Japanese: the common errno
// values have their own text, the rest keep the system's own wording after a
// Japanese lead, so no reason is ever lost.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace sn {

inline std::string SystemReason(int err)
{
    switch (err) {
    case ENOENT: return "ファイルまたはフォルダーがありません";
    case EACCES: return "アクセスが許可されていません";
    case EPERM: return "操作が許可されていません";
    case ENOSPC: return "ディスクの空きがありません";
    case EDQUOT: return "ディスクの割り当て量を超えました";
    case EFBIG: return "ファイルが大きすぎます";
    case EIO: return "入出力エラーが起きました";
    case EROFS: return "読み取り専用のファイルシステムです";
    case EISDIR: return "フォルダーです";
    case ENOTDIR: return "パスの途中がフォルダーではありません";
    case ENAMETOOLONG: return "名前が長すぎます";
    case ELOOP: return "シンボリックリンクが循環しています";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENOMEM: return "メモリーが足りません";
    case EXDEV: return "別のファイルシステムへは移せません";
    case EBUSY: return "使用中です";
    case ETXTBSY: return "実行中のファイルです";
    default: return std::string("システムエラー: ") + std::strerror(err);
    }
}

} // namespace sn
