// CconfigureDlg: the settings dialog. It shows the user's configure.cfg as check boxes and
// a font choice with a live sample, explains the control under the pointer, restores the
// initial values on request, and writes the file back only when OK is pressed.
#pragma once

#include <windows.h>

#include "configure/href_text.h"
#include "configure/layer/controls.h"
#include "configure/layer/dialog.h"
#include "configure/layer/dib_image.h"
#include "configure/layer/gdi_objects.h"
#include "configure/layer/text_string.h"
#include "configure/layer/window.h"

class CconfigureDlg : public CDialog {
 public:
  CconfigureDlg();

  HICON m_hIcon;
  CFont m_sampleFont;
  BOOL m_direct3D;
  BOOL m_resize;
  BOOL m_fixedAspectRatio;
  BOOL m_smoothing;
  BOOL m_multiThreading;
  BOOL m_globalFocus;
  BOOL m_globalSound;
  BOOL m_restoreBounds;
  BOOL m_confirmation;
  BOOL m_bold;
  CString m_helpText;
  CComboBox m_faceList;
  CStatic m_sampleBitmap;
  CImage m_sampleImage;
  // Set by the start-up before the dialog runs.
  CString m_path;  // the user's configure.cfg
  CString m_title;
  CString m_defaultFace;
  BOOL m_defaultBold;
  int m_helpId;  // the control whose help the help box shows; -1 for none
  CHrefText m_link;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

 private:
  static int CALLBACK AddFontFaceProc(const LOGFONTA* font, const TEXTMETRICA* metrics,
                                      DWORD font_type, LPARAM dialog);
  void LoadSettings();
  void SaveSettings();
  void UpdateSample();
  void BuildSampleImage();
  void ShowHelpFor(HWND window);
  void EnableResizeOptions(bool enable);
  void OnDirect3DClicked();
  void OnFontChanged() { UpdateSample(); }
  void OnDefaultsClicked();
  void OnPaint();
};
