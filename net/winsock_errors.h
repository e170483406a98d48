// The texts of the WinSock error codes, and the report of the last one.
#pragma once

// The 50 codes with a text of their own, in one list: X(code, description). Each text is
// the code's name, a blank and the description.
#define WINSOCK_ERROR_LIST(X)                                            \
  X(WSAEINTR, "中止命令により中断しました")                              \
  X(WSAEBADF, "無効なファイルハンドルです")                              \
  X(WSAEACCES, "アクセスが拒否されました")                               \
  X(WSAEFAULT, "無効なアドレスが指定されました")                         \
  X(WSAEINVAL, "無効な引数が指定されました")                             \
  X(WSAEMFILE, "開いているソケットが多すぎます")                         \
  X(WSAEWOULDBLOCK, "操作がブロックされます")                            \
  X(WSAEINPROGRESS, "ブロッキング操作を実行中です")                      \
  X(WSAEALREADY, "操作はすでに実行中です")                               \
  X(WSAENOTSOCK, "ソケット以外のものに対して操作を行いました")           \
  X(WSAEDESTADDRREQ, "送信先のアドレスが必要です")                       \
  X(WSAEMSGSIZE, "メッセージが長すぎます")                               \
  X(WSAEPROTOTYPE, "ソケットの種類に合わないプロトコルが指定されました") \
  X(WSAENOPROTOOPT, "無効なプロトコルオプションが指定されました")        \
  X(WSAEPROTONOSUPPORT, "プロトコルがサポートされていません")            \
  X(WSAESOCKTNOSUPPORT, "ソケットの種類がサポートされていません")        \
  X(WSAEOPNOTSUPP, "操作がサポートされていません")                       \
  X(WSAEPFNOSUPPORT, "プロトコルファミリーがサポートされていません")     \
  X(WSAEAFNOSUPPORT, "アドレスファミリーがサポートされていません")       \
  X(WSAEADDRINUSE, "アドレスがすでに使用中です")                         \
  X(WSAEADDRNOTAVAIL, "要求されたアドレスを割り当てられません")          \
  X(WSAENETDOWN, "ネットワークがダウンしています")                       \
  X(WSAENETUNREACH, "ネットワークが到達できません")                      \
  X(WSAENETRESET, "ネットワークのリセットにより接続が切断されました")    \
  X(WSAECONNABORTED, "ソフトウェアにより接続が中止されました")           \
  X(WSAECONNRESET, "ピア側での接続がリセットされました")                 \
  X(WSAENOBUFS, "バッファ領域が不足しています")                          \
  X(WSAEISCONN, "ソケットはすでに接続されています")                      \
  X(WSAENOTCONN, "ソケットが接続されていません")                         \
  X(WSAESHUTDOWN, "ソケットのシャットダウン後は送受信できません")        \
  X(WSAETOOMANYREFS, "参照が多すぎます")                                 \
  X(WSAETIMEDOUT, "接続タイムアウトが発生しました")                      \
  X(WSAECONNREFUSED, "接続が拒否されました")                             \
  X(WSAELOOP, "名前の参照がループしています")                            \
  X(WSAENAMETOOLONG, "名前が長すぎます")                                 \
  X(WSAEHOSTDOWN, "ホストがダウンしています")                            \
  X(WSAEHOSTUNREACH, "ホストへの到達経路が見つかりません")               \
  X(WSAENOTEMPTY, "ディレクトリが空ではありません")                      \
  X(WSAEPROCLIM, "プロセスが多すぎます")                                 \
  X(WSAEUSERS, "ユーザーが多すぎます")                                   \
  X(WSAEDQUOT, "ディスククォータを超えました")                           \
  X(WSAESTALE, "無効なファイルハンドルの参照です")                       \
  X(WSAEREMOTE, "項目がローカルにありません")                            \
  X(WSASYSNOTREADY, "ネットワークサブシステムが利用できません")          \
  X(WSAVERNOTSUPPORTED, "Winsockのバージョンがサポートされていません")   \
  X(WSANOTINITIALISED, "Winsockが初期化されていません")                  \
  X(WSAHOST_NOT_FOUND, "ホストが見つかりません")                         \
  X(WSATRY_AGAIN, "ホストが見つからないか、サーバーが応答しません")      \
  X(WSANO_RECOVERY, "回復できないエラーが発生しました")                  \
  X(WSANO_DATA, "要求された種類のデータレコードがありません")

// One row of the table that WinSockErrorMessage searches, made from one X entry of
// WINSOCK_ERROR_LIST. The rows are initialised by position as {code, text}, so the two fields must
// keep this order. A new code needs only a new X line in the list, as the table and its count
// follow from it; every line of the macro but the last must end in a backslash.
struct WinSockErrorText {
  // The value to compare with WSAGetLastError. It should occur in one row only, since the search
  // returns the first match and a later row with the same code would never be reached.
  int code;
  // A string literal joined at compile time, so the pointer stays valid for the whole run and is
  // never freed. The row of WSAETIMEDOUT holds "WSAETIMEDOUT 接続タイムアウトが発生しました".
  const char* text;
};
// Declared without a size, since the list decides it; code that sees just this declaration cannot
// apply sizeof or a range-based for to the table and needs the count below.
extern const WinSockErrorText g_winSockErrorTexts[];
// The number of rows, taken from the table's size: 50 with the present list, so valid indices run
// from 0 to 49.
extern const int g_winSockErrorTextCount;

// The text of a code: its row's, or "未定義エラー" for any other code.
const char* WinSockErrorMessage(int code);

// Shows the text of WSAGetLastError at level 1.
void ReportWinSockError();
