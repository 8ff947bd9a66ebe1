#pragma once
// The design sheet of the two tables (no menu reaches it).

#include "platform/forms.h"

class FrmTables : public platform::Form {
public:
    FrmTables();
};

extern platform::FormInstance<FrmTables> frmTables;
