/*
 * Moves a loaded chart window by the ticker's own offset, and only while the pair is docked.
 */
#include "docking/follow_ticker.h"

#include "docking/show_contents.h"
#include "platform/form.h"
#include "ticker/program.h"

namespace Docking {

void FollowTicker(Program& program, float dx, float dy) {
    if (!program.showContents.Docked) return;
    Form* charts = program.loadedCharts();
    if (!charts) return;
    charts->MoveBy(dx, dy);
}

}  // namespace Docking
