// CconfigureApp: the settings tool's start-up. It reads the game folder's settings file,
// makes the user's folder under My Documents and runs the settings dialog on the user's
// copy of configure.cfg there.
#pragma once

#include "configure/layer/app.h"

class CconfigureApp : public CWinAppEx {
 public:
  BOOL InitInstance() override;
};

extern CconfigureApp theApp;
