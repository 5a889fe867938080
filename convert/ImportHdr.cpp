#include "app/MainKonv.h"

void TMainKonvDlg::ImportHdr(bool /*archive*/) {}
