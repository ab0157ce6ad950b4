/*
 * Intersects cell ranges; rows 0-3 with rows 5-8 give 5-3, which IsValid rejects.
 */
#include "controls/GridTypes.h"

#include <algorithm>

CCellRange CCellRange::Intersect(const CCellRange& other) const {
    return CCellRange(std::max(m_nMinRow, other.m_nMinRow), std::max(m_nMinCol, other.m_nMinCol),
                      std::min(m_nMaxRow, other.m_nMaxRow), std::min(m_nMaxCol, other.m_nMaxCol));
}
