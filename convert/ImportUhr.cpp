#include "app/MainKonv.h"

void TMainKonvDlg::ImportUhr() {}
