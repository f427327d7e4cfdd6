// The graph layer's headers compile on their own.
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualGraphCursor.h"
#include "superimposed/graph/DualGraphHost.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "superimposed/graph/DualHScrollBar.h"
#include "superimposed/graph/DualLegendList.h"
#include "superimposed/graph/DualWaveform.h"
