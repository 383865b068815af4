#pragma once

#include "engine/params/ParameterTable.h"

/** How strongly a note's velocity shift (velocity^2 x "plv") reaches each parameter it modulates: the
    voice adds amount x the shift to the parameter's value. Of these the voice reads the pitch sweep's
    start and sustain (by the "pe1" row), the pulse mix, the warp mix, the filters' resonance and the
    saturator's drive. */
struct VelocityRoute
{
    int row;   // ParameterRow
    float amount;
};

constexpr VelocityRoute velocityRoutes[] = {
    { ParameterRow::pe1, 1.0f / 720.0f }, { ParameterRow::hr1, 0.0f },     { ParameterRow::pl1, 0.6f },
    { ParameterRow::wr1, 0.5f },          { ParameterRow::sv1, 0.0f },     { ParameterRow::qafilter1, 3.5f },
    { ParameterRow::crap, 1.0f },         { ParameterRow::attack1, 0.5f },
};

/** The route's amount for a parameter row; 0 for a row no route reaches. */
constexpr float velocityRouteAmount (int row) noexcept
{
    for (const auto& route : velocityRoutes)
        if (route.row == row)
            return route.amount;
    return 0.0f;
}
