// The edit, list and combo unit: skinned edits and memos, list boxes, combo
// boxes with their drop-down list, and the value edits built on them. Each
// family has a topic header of its own; including this one gives them all.
#pragma once
#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/SkinBoxCtrlsMemo.h"
#include "boxcontrols/SkinBoxCtrlsPassword.h"
#include "boxcontrols/SkinBoxCtrlsList.h"
#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "boxcontrols/SkinBoxCtrlsUpDown.h"
#include "boxcontrols/SkinBoxCtrlsCheckList.h"
#include "boxcontrols/SkinBoxCtrlsMRU.h"
#include "boxcontrols/SkinBoxCtrlsColorBoxes.h"
#include "boxcontrols/SkinBoxCtrlsFontBoxes.h"
#include "boxcontrols/SkinBoxCtrlsCheckCombo.h"
#include "boxcontrols/SkinBoxCtrlsValueEdits.h"
#include "boxcontrols/SkinBoxCtrlsSpinEdit.h"
