#pragma once
// Runs a shell command line and collects what it writes to standard output (the caller adds
// "2>&1" to collect standard error too) and its exit status (-1 when it did not exit normally).

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ShellResult {
  int status = -1;
  std::string output;
};

inline ShellResult RunShell(const std::string& cmd) {
  ShellResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}
