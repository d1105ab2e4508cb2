#include "core/tbLinkedAction.h"

tbLinkedAction::~tbLinkedAction() { m_node.Unlink(); }
