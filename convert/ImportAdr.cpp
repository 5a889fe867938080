#include "app/MainKonv.h"

void TMainKonvDlg::ImportAdr() {}
