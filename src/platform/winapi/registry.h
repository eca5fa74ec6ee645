#pragma once
// Stand-in for the Windows registry calls (to be built).
