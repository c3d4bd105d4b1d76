#pragma once
// Action records and the action list: TActions, TActionsList, AddAction,
// ParseAction, SplitNameList, RecordCreation, RecordChange. They are defined
// with the document model (model/action_list.h) because construct/ records
// creations and deletions as well; the history layer adds execution on top.
#include "model/action_list.h"
