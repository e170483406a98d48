#include "configure/configure_dlg.h"

#include "configure/layer/app.h"
#include "configure/profile_text.h"
#include "configure/publisher.h"
#include "configure/resource_ids.h"
#include "configure/sample_recolour.h"
#include "host/text.h"

namespace {
// The first entry of the face list: the game's own default font.
const char kDefaultEntry[] = "デフォルト";

// The options of the dialog: a check box each, bound to a member and to a key of the
// user's file.
struct Option {
  int id;
  BOOL CconfigureDlg::*member;
  const char* section;
  const char* key;
  int missing;  // the value when the user's file lacks the key
  int initial;  // the value of a new dialog and of the initial-values button
};

// In the order of writing, section by section. (Reading has no order that can be seen.)
const Option kOptions[] = {
    {IDC_DIRECT3D, &CconfigureDlg::m_direct3D, "System", "Direct3D", 1, 1},
    {IDC_MULTITHREADING, &CconfigureDlg::m_multiThreading, "System", "MultiThreading", 1, 1},
    {IDC_FIXED_ASPECT_RATIO, &CconfigureDlg::m_fixedAspectRatio, "Screen", "FixedAspectRatio", 1, 1},
    {IDC_SMOOTHING, &CconfigureDlg::m_smoothing, "Screen", "Smoothing", 1, 1},
    {IDC_RESIZE, &CconfigureDlg::m_resize, "Window", "Resize", 0, 0},
    {IDC_RESTORE_BOUNDS, &CconfigureDlg::m_restoreBounds, "Window", "RestoreBounds", 1, 1},
    {IDC_GLOBAL_FOCUS, &CconfigureDlg::m_globalFocus, "Option", "GlobalFocus", 1, 1},
    {IDC_GLOBAL_SOUND, &CconfigureDlg::m_globalSound, "Option", "GlobalSound", 1, 1},
    {IDC_CONFIRMATION, &CconfigureDlg::m_confirmation, "Option", "Confirmation", 1, 1},
    {IDC_BOLD, &CconfigureDlg::m_bold, "Font", "Bold", 1, 0},
};

// The help for the control under the pointer; any other window has none.
struct HelpText {
  int id;
  const char* text;
};
const HelpText kHelpTexts[] = {
    {IDC_DIRECT3D, "ゲーム画面の表示にDirect3Dを使用します。\r\n"
                   "（ゲームが正常動作しない場合はチェックを外してください。）"},
    {IDC_RESIZE, "ウィンドウサイズを任意の大きさに変更できるようにします。"},
    {IDC_FIXED_ASPECT_RATIO, "ウィンドウサイズの変更時やフルスクリーン時にゲーム画面の縦横比を維持します。"},
    {IDC_SMOOTHING, "画像変形処理でドットが目立たないように滑らかに補間します。"},
    {IDC_MULTITHREADING, "複数のプロセッサやコアを使用してゲームの処理能力を向上させます。"},
    {IDC_GLOBAL_FOCUS, "ウィンドウ非アクティブ時にゲームを進行させます。"},
    {IDC_GLOBAL_SOUND, "ウィンドウ非アクティブ時にサウンドを再生させます。"},
    {IDC_RESTORE_BOUNDS, "ウィンドウの位置とサイズを記憶させます。"},
    {IDC_CONFIRMATION, "ウィンドウを閉じるときに終了確認を行います。"},
    {IDC_FONT_FACE, "ゲーム中のフォントを変更します。"},
    {IDC_BOLD, "ゲーム中のフォントを太字に変更します。"},
    {IDC_DEFAULTS, "初期設定に戻します。"},
};
}  // namespace

CconfigureDlg::CconfigureDlg()
    : CDialog(IDD_CONFIGURE),
      m_hIcon(LoadIconA(AppInstance(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_defaultBold(FALSE),
      m_helpId(-1) {
  for (const Option& option : kOptions) this->*option.member = option.initial;
}

void CconfigureDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (const Option& option : kOptions)
    if (option.id != IDC_BOLD) DDX_Check(dx, option.id, this->*option.member);
  DDX_Control(dx, IDC_FONT_FACE, m_faceList);
  DDX_Check(dx, IDC_BOLD, m_bold);
  DDX_Control(dx, IDC_LINK, m_link);
  DDX_Text(dx, IDC_HELP_TEXT, m_helpText);
  DDX_Control(dx, IDC_SAMPLE_BITMAP, m_sampleBitmap);
}

BOOL CconfigureDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  if (!m_title.IsEmpty()) SetText(CString("環境設定 ： ") + m_title);
  m_link.m_url = CONFIGURE_LINK_ADDRESS;

  m_faceList.AddString(kDefaultEntry);
  if (HDC dc = GetDC(m_hWnd)) {
    LOGFONTA every_face = {};
    every_face.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &every_face, AddFontFaceProc, reinterpret_cast<LPARAM>(this), 0);
    ReleaseDC(m_hWnd, dc);
  }
  LoadSettings();
  BuildSampleImage();
  UpdateSample();
  return TRUE;
}

// The faces a game can use for its text: TrueType, fixed pitch, with the Shift_JIS
// character set, and not the vertical form ("@" before the name). In the order the system
// gives them.
int CALLBACK CconfigureDlg::AddFontFaceProc(const LOGFONTA* font, const TEXTMETRICA*,
                                            DWORD font_type, LPARAM dialog) {
  if (font_type == TRUETYPE_FONTTYPE && (font->lfPitchAndFamily & FIXED_PITCH) &&
      font->lfCharSet == SHIFTJIS_CHARSET && font->lfFaceName[0] != '@')
    reinterpret_cast<CconfigureDlg*>(dialog)->m_faceList.AddString(font->lfFaceName);
  return 1;
}

// The user's file alone gives the values; a missing key takes its default, a missing face
// (or one the list lacks) the default entry.
void CconfigureDlg::LoadSettings() {
  for (const Option& option : kOptions)
    this->*option.member = static_cast<BOOL>(
        GetPrivateProfileIntA(option.section, option.key, option.missing, m_path));
  CString face = ReadProfileText("Font", "Face", 31, m_path);
  if (face.IsEmpty()) face = kDefaultEntry;
  const int index = m_faceList.FindStringExact(face);
  m_faceList.SetCurSel(index == CB_ERR ? 0 : index);
  EnableResizeOptions(m_direct3D != 0);
  UpdateData(false);
}

// Every key is written, each straight to the file; other keys of the file stay. A write
// that fails is not reported.
void CconfigureDlg::SaveSettings() {
  UpdateData(true);
  for (const Option& option : kOptions)
    WritePrivateProfileStringA(option.section, option.key, this->*option.member ? "1" : "0", m_path);
  const CString face = m_faceList.GetLBText(m_faceList.GetCurSel());
  WritePrivateProfileStringA("Font", "Face", face == kDefaultEntry ? "" : face.c_str(), m_path);
}

// The sample shows the chosen face at 25 pixels, bold as the Bold box says. For the
// default entry it shows the game's default face and boldness, or the bitmap when the
// game names no face; Bold is then disabled but keeps its state.
void CconfigureDlg::UpdateSample() {
  UpdateData(true);
  HWND text = GetDlgItem(IDC_SAMPLE_TEXT);
  HWND bitmap = GetDlgItem(IDC_SAMPLE_BITMAP);
  LOGFONTA font = WindowFont(text);
  font.lfHeight = -25;
  font.lfWeight = m_bold ? FW_BOLD : FW_NORMAL;
  font.lfQuality = ANTIALIASED_QUALITY;
  const CString face = m_faceList.GetLBText(m_faceList.GetCurSel());
  if (face != kDefaultEntry) {
    ::EnableWindow(GetDlgItem(IDC_BOLD), TRUE);
    CopyText(font.lfFaceName, LF_FACESIZE, face);
  } else {
    ::EnableWindow(GetDlgItem(IDC_BOLD), FALSE);
    if (m_defaultFace.IsEmpty()) {
      ::ShowWindow(text, SW_HIDE);
      ::ShowWindow(bitmap, SW_SHOW);
      return;
    }
    CopyText(font.lfFaceName, LF_FACESIZE, m_defaultFace);
    font.lfWeight = m_defaultBold ? FW_BOLD : FW_NORMAL;
  }
  m_sampleFont.DeleteObject();
  m_sampleFont.Create(font);
  SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_sampleFont)), TRUE);
  ::ShowWindow(text, SW_SHOW);
  ::ShowWindow(bitmap, SW_HIDE);
}

// The bitmap sample, recoloured once to dark characters on the dialog's face colour.
void CconfigureDlg::BuildSampleImage() {
  CImage loaded;
  if (!loaded.LoadFromResource(AppInstance(), IDB_SAMPLE)) return;
  const int bits = loaded.GetBPP();
  if ((bits != 24 && bits != 32) || !m_sampleImage.Create(loaded.GetWidth(), loaded.GetHeight(), bits))
    return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const FaceColour colour = {GetRValue(face), GetGValue(face), GetBValue(face)};
  for (int y = 0; y < loaded.GetHeight(); ++y)
    RecolourRow(loaded.Row(y), m_sampleImage.Row(y), loaded.GetWidth(), bits / 8, colour);
  m_sampleBitmap.SetBitmap(m_sampleImage);
}

// The help box changes only when the pointer comes to another control (or off them all).
void CconfigureDlg::ShowHelpFor(HWND window) {
  int id = -1;
  const char* text = "";
  for (const HelpText& help : kHelpTexts) {
    if (GetDlgItem(help.id) == window) {
      id = help.id;
      text = help.text;
      break;
    }
  }
  if (id == m_helpId) return;
  m_helpId = id;
  SetDlgItemTextA(m_hWnd, IDC_HELP_TEXT, text);
}

BOOL CconfigureDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE) ShowHelpFor(msg->hwnd);
  return CDialog::PreTranslateMessage(msg);
}

void CconfigureDlg::EnableResizeOptions(bool enable) {
  ::EnableWindow(GetDlgItem(IDC_RESIZE), enable);
  ::EnableWindow(GetDlgItem(IDC_FIXED_ASPECT_RATIO), enable);
}

// Resize and FixedAspectRatio matter only with Direct3D; their check states stay.
void CconfigureDlg::OnDirect3DClicked() {
  UpdateData(true);
  EnableResizeOptions(m_direct3D != 0);
}

// The initial values, in the controls only: nothing is written until OK.
void CconfigureDlg::OnDefaultsClicked() {
  m_faceList.SetCurSel(0);
  UpdateSample();
  for (const Option& option : kOptions) this->*option.member = option.initial;
  UpdateData(false);
  UpdateData(true);
  EnableResizeOptions(m_direct3D != 0);
}

void CconfigureDlg::OnOK() {
  SaveSettings();
  CDialog::OnOK();
}

bool CconfigureDlg::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case IDOK:
      if (code != BN_CLICKED) break;
      OnOK();
      return true;
    case IDC_DIRECT3D:
      if (code != BN_CLICKED) break;
      OnDirect3DClicked();
      return true;
    case IDC_FONT_FACE:
      if (code != CBN_SELCHANGE) break;
      OnFontChanged();
      return true;
    case IDC_BOLD:
      if (code != BN_CLICKED) break;
      OnFontChanged();
      return true;
    case IDC_DEFAULTS:
      if (code != BN_CLICKED) break;
      OnDefaultsClicked();
      return true;
  }
  return CDialog::OnCommand(id, code, control);
}

// Minimised, the dialog shows its icon in the middle of its client area.
void CconfigureDlg::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(m_hWnd, &client);
  const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, m_hIcon);
  EndPaint(m_hWnd, &paint);
}

bool CconfigureDlg::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_PAINT:
      if (!IsIconic(m_hWnd)) break;
      OnPaint();
      *result = 0;
      return true;
    case WM_QUERYDRAGICON:
      *result = reinterpret_cast<LRESULT>(m_hIcon);
      return true;
  }
  return CDialog::OnMessage(message, wparam, lparam, result);
}
