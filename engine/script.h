// Scripts drive the game for tests, demos and automation, one command a line:
//   tap NAME                 press and release at the object's centre on screen
//   tap_at X Y               the same at a canvas point (units, origin centre, y up)
//   key KEY                  Escape, Backspace or a letter A..Z, then one frame
//   type WORD                one letter key per frame
//   swipe X1 Y1 X2 Y2 SECS   a stroke between two canvas points over the given time
//   wheel X Y STEPS          the mouse wheel at a canvas point, up positive, then one frame
//   size WxH                 resize the window (or headless canvas) to W x H pixels
//   frames N / wait SECS     advance the game
//   screenshot FILE          a PNG of the frame just drawn
//   dump_tree FILE           the scene tree as JSON (see dump.h)
//   dump_store FILE          the preference store as JSON
//   dump_requests FILE       addresses opened and shares made, as JSON
//   set KEY VALUE            store a preference value
//   scene NAME               load a scene now
//   quit                     stop here
// Blank lines and lines starting with '#' are skipped; Windows line endings and a byte-order
// mark are read as any other. An error names the line and stops: text left after a command's
// arguments, a key the store cannot hold, a line over 64 KB, or an output whose name is taken
// by something other than a regular file (a device, a link, a folder, a pipe).
#pragma once

#include <string>

namespace engine {

class App;

// Runs a script file; returns 0, or 2 after printing the failing line.
int run_script(App& app, const std::string& file);
// Runs one command; returns an error text, or empty.
std::string run_command(App& app, const std::string& line);

}  // namespace engine
