#include "hosted/pointer_shape.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hosted {

namespace {

constexpr std::array<std::pair<std::string_view, Qt::CursorShape>, 55> kShapes = {{
    // CSS cursor names.
    {"default", Qt::ArrowCursor},
    {"context-menu", Qt::ArrowCursor},
    {"none", Qt::BlankCursor},
    {"help", Qt::WhatsThisCursor},
    {"pointer", Qt::PointingHandCursor},
    {"progress", Qt::BusyCursor},
    {"wait", Qt::WaitCursor},
    {"cell", Qt::CrossCursor},
    {"crosshair", Qt::CrossCursor},
    {"text", Qt::IBeamCursor},
    {"vertical-text", Qt::IBeamCursor},
    {"alias", Qt::DragLinkCursor},
    {"copy", Qt::DragCopyCursor},
    {"move", Qt::SizeAllCursor},
    {"all-scroll", Qt::SizeAllCursor},
    {"no-drop", Qt::ForbiddenCursor},
    {"not-allowed", Qt::ForbiddenCursor},
    {"grab", Qt::OpenHandCursor},
    {"grabbing", Qt::ClosedHandCursor},
    {"col-resize", Qt::SplitHCursor},
    {"row-resize", Qt::SplitVCursor},
    {"n-resize", Qt::SizeVerCursor},
    {"s-resize", Qt::SizeVerCursor},
    {"ns-resize", Qt::SizeVerCursor},
    {"e-resize", Qt::SizeHorCursor},
    {"w-resize", Qt::SizeHorCursor},
    {"ew-resize", Qt::SizeHorCursor},
    {"ne-resize", Qt::SizeBDiagCursor},
    {"sw-resize", Qt::SizeBDiagCursor},
    {"nesw-resize", Qt::SizeBDiagCursor},
    {"nw-resize", Qt::SizeFDiagCursor},
    {"se-resize", Qt::SizeFDiagCursor},
    {"nwse-resize", Qt::SizeFDiagCursor},
    // X cursor-font names.
    {"arrow", Qt::ArrowCursor},
    {"left_ptr", Qt::ArrowCursor},
    {"top_left_arrow", Qt::ArrowCursor},
    {"xterm", Qt::IBeamCursor},
    {"hand1", Qt::PointingHandCursor},
    {"hand2", Qt::PointingHandCursor},
    {"watch", Qt::WaitCursor},
    {"cross", Qt::CrossCursor},
    {"tcross", Qt::CrossCursor},
    {"fleur", Qt::SizeAllCursor},
    {"question_arrow", Qt::WhatsThisCursor},
    {"sb_h_double_arrow", Qt::SizeHorCursor},
    {"sb_v_double_arrow", Qt::SizeVerCursor},
    {"left_side", Qt::SizeHorCursor},
    {"right_side", Qt::SizeHorCursor},
    {"top_side", Qt::SizeVerCursor},
    {"bottom_side", Qt::SizeVerCursor},
    {"top_left_corner", Qt::SizeFDiagCursor},
    {"bottom_right_corner", Qt::SizeFDiagCursor},
    {"top_right_corner", Qt::SizeBDiagCursor},
    {"bottom_left_corner", Qt::SizeBDiagCursor},
    {"circle", Qt::ForbiddenCursor},
}};

} // namespace

std::optional<Qt::CursorShape> pointerShapeNamed(std::string_view name)
{
    const auto found = std::find_if(kShapes.begin(), kShapes.end(),
        [name](const std::pair<std::string_view, Qt::CursorShape>& entry) {
            return entry.first == name;
        });
    if (found == kShapes.end())
        return std::nullopt;
    return found->second;
}

} // namespace hosted
