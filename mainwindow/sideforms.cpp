#include "mainwindow/sideforms.h"

#include "mainwindow/frmabout.h"

std::vector<platform::Form*> sideForms() {
    std::vector<platform::Form*> v;
    if (frmAbout.isLoaded()) v.push_back(frmAbout.peek());
    return v;
}
