#include "app/MainKonv.h"

void TMainKonvDlg::ImportHst(bool /*archive*/) {}
