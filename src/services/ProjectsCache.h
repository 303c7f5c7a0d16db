#pragma once

#include "api/Project.h"
#include "services/Config.h"

#include <QList>

// Writes the projects list ("projects.json" in the storage directory) that
// the share target offers; failures are ignored (the previous list stays).
void writeProjectsCache(const QList<Project> &projects, const Config &config);
