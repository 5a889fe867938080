#include "app/MainKonv.h"

void TMainKonvDlg::ImportUsr() {}
