#include "editing/input_snapshot.h"

bool operator==(const InputSnapshot& a, const InputSnapshot& b)
{
    return a.cellLength == b.cellLength && a.cursorCellOffset == b.cursorCellOffset &&
        a.text.normalized(QString::NormalizationForm_C) ==
        b.text.normalized(QString::NormalizationForm_C);
}
