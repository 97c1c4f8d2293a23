// The view whose scale the dimension texts take (0 none).
#pragma once

inline long dimension_view_row() { return 0; }
