// The extended controls unit: frame-strip controls, the tool bar ex and its
// image menu, the animated gauge, the bit, effect and link labels, the
// extended buttons, the divider and the graphic picker buttons. Each family
// has a topic header of its own; including this one gives them all.
#pragma once
#include "excontrols/SkinExCtrlsFrames.h"
#include "excontrols/SkinExCtrlsDivider.h"
#include "excontrols/SkinExCtrlsBitLabel.h"
#include "excontrols/SkinExCtrlsLabels.h"
#include "excontrols/SkinExCtrlsLinks.h"
#include "excontrols/SkinExCtrlsButtons.h"
#include "excontrols/SkinExCtrlsAnimateGauge.h"
#include "excontrols/SkinExCtrlsGraphicButtons.h"
#include "excontrols/SkinExCtrlsOfficeList.h"
#include "excontrols/SkinExCtrlsToolBarEx.h"
#include "excontrols/SkinExCtrlsMenuEx.h"
#include "excontrols/SkinExCtrlsOfficeCombo.h"
#include "excontrols/SkinExCtrlsHorizontalList.h"
#include "excontrols/SkinExCtrlsGridView.h"
#include "excontrols/SkinExCtrlsLinkBar.h"
