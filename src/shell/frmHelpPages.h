#pragma once
// The seven how-to pages, one per exercise type; each editor's HELP opens its page.
#include "shell/HowToPage.h"

class frmHelpTMatch : public HowToPage {
    RT_FORM(frmHelpTMatch)
public:
    frmHelpTMatch();
};

class frmHelpPMatch : public HowToPage {
    RT_FORM(frmHelpPMatch)
public:
    frmHelpPMatch();
};

class frmHelpSMatch : public HowToPage {
    RT_FORM(frmHelpSMatch)
public:
    frmHelpSMatch();
};

class frmHelpPS : public HowToPage {
    RT_FORM(frmHelpPS)
public:
    frmHelpPS();
};

class frmHelpMaG : public HowToPage {
    RT_FORM(frmHelpMaG)
public:
    frmHelpMaG();
};

class frmHelpDial : public HowToPage {
    RT_FORM(frmHelpDial)
public:
    frmHelpDial();
};

class frmHelpMC : public HowToPage {
    RT_FORM(frmHelpMC)
public:
    frmHelpMC();
};
