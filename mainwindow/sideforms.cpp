#include "mainwindow/sideforms.h"

#include "colours/frmcustomcolors.h"
#include "colours/frmlegend.h"
#include "mainwindow/frmabout.h"

std::vector<platform::Form*> sideForms() {
    std::vector<platform::Form*> v;
    if (frmLegend.isLoaded()) v.push_back(frmLegend.peek());
    if (frmAbout.isLoaded()) v.push_back(frmAbout.peek());
    if (frmCustomColors.isLoaded()) v.push_back(frmCustomColors.peek());
    return v;
}
