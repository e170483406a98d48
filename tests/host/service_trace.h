// Records the names of the service steps that the host runs, for order tests.
#pragma once

#include <string>
#include <vector>

#include "host/startup.h"

class ServiceTrace {
 public:
  ServiceTrace() {
    names().clear();
    g_traceService = [](const char* name) { names().push_back(name); };
  }
  ~ServiceTrace() { g_traceService = nullptr; }
  static std::vector<std::string>& names() {
    static std::vector<std::string> recorded;
    return recorded;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(names());
    return out;
  }
};
