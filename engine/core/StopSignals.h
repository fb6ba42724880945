// Stop requests from the operating system (SIGINT from Ctrl-C, SIGTERM): caught so that the
// frame loop can end and pending writes be finished instead of dying with them. The first
// signal only raises the flag; the handler then gives the signal back its default action,
// so a second Ctrl-C ends a process that does not stop. Not a general signal layer.
#pragma once

namespace engine::StopSignals {

void Install();    // catches SIGINT and SIGTERM from now on (again after a caught one)
bool Requested();  // a stop signal arrived since Install
int Which();       // that signal's number, 0 when none

}  // namespace engine::StopSignals
