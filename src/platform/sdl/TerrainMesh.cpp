/*
 * Turns a terrain collider's height samples into coloured triangles in world space. Ground reads
 * the collider and answers for points, face normals and colours; build() uses it for one plain
 * triangle list, and buildTiles() for indexed square tiles at several levels of detail.
 * visibleTiles() then picks, for one view, the tiles it touches and a level for each by distance.
 * Tiles of different levels may meet, so skirts hang from their shared edges to cover the gaps.
 */
#include "platform/sdl/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/Transform.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace vel::terrain {

namespace {

const glm::vec3 kDirt(0.52f, 0.42f, 0.28f);
const glm::vec3 kRock(0.5f, 0.49f, 0.47f);

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Gives the same value from 0 to 1 for the same coordinates each time, so shades do not flicker
// when the ground is rebuilt. The casts to unsigned let the products wrap, which signed overflow
// may not.
float hash(int x, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

glm::vec4 grassColorOf(const TerrainCollider& collider) {
    // Only a renderer whose mesh is "terrain" sets the grass colour; without one, or without a
    // material on it, the default is used.
    if (const MeshRenderer* look = collider.getComponent<MeshRenderer>(); look && look->mesh == "terrain")
        if (const Material* m = look->currentMaterial()) return m->color;
    return kGrassColor;
}

glm::vec4 groundColor(float fraction, float steepness, glm::vec4 grass) {
    // Hollows a little darker and lusher than the open grass.
    const glm::vec3 open(grass), lush = open * glm::vec3(0.8f, 0.9f, 0.9f);
    glm::vec3 c = glm::mix(lush, open, smoothstep(0.0f, 0.4f, fraction));
    // Steepness is 1 minus the normal's upward part: 0 is level, 1 upright. Dirt starts on slopes
    // of about 46 degrees and is full at 60, where rock starts. Rock is mixed in last, so it
    // covers dirt where both apply. On level ground a fraction of 0.675 is half dirt.
    c = glm::mix(c, kDirt, std::max(smoothstep(0.55f, 0.8f, fraction), smoothstep(0.3f, 0.5f, steepness)));
    c = glm::mix(c, kRock, std::max(smoothstep(0.85f, 0.97f, fraction), smoothstep(0.5f, 0.7f, steepness)));
    return {c, 1.0f};
}

namespace {

// The samples of one terrain in the world, and the colour of each face.
class Ground {
  public:
    Ground(const TerrainCollider& t, glm::vec4 grass) : samples_(t.heightSamples()), grass_(grass) {
        res_ = t.sampleResolution();
        // Too few samples for one cell, or for the stated resolution, leave res_ at 0. Callers
        // must ask empty() before anything else, as vertex() would index with -1.
        if (res_ < 2 || samples_.size() < static_cast<size_t>(res_) * res_) {
            res_ = 0;
            return;
        }
        // The cell count divided by the limit, rounded up: exactly kMaxDrawnCells cells give a
        // step of 1, one more gives 2.
        step_ = std::max(1, (res_ - 2) / kMaxDrawnCells + 1);
        const Transform& tr = t.transform();
        scale_ = tr.lossyScale();
        // Position and scale alone place the ground; its cells run along the world axes.
        origin_ = tr.position() + t.center * scale_;
        cellX_ = t.cellSizeX(), cellZ_ = t.cellSizeZ();
        auto [lowIt, highIt] = std::minmax_element(samples_.begin(), samples_.end());
        low_ = *lowIt;
        // The lower bound keeps level ground from giving a span of zero. As an example of the
        // bands, with size.y 20 and heights varying by 2, bandSpan_ becomes 5, so the highest
        // point reaches only 0.4 and stays grass.
        const float span = std::max(*highIt - low_, 1e-3f);
        // Heights are the designers' 0..size.y; colour bands follow that range when it is hilly
        // enough, so a gentle meadow stays green instead of being stretched into rock.
        bandSpan_ = std::max(span, std::max(t.size.y, 1.0f) * 0.25f);
    }

    bool empty() const { return res_ == 0; }
    int resolution() const { return res_; }
    int step() const { return step_; }  // samples per drawn cell at the finest level
    // The longer side of a drawn cell in world units; visibleTiles() scales its level distances by
    // it.
    float cellWorld() const {
        return std::max(std::abs(cellX_ * scale_.x), std::abs(cellZ_ * scale_.z)) * step_;
    }

    glm::vec3 vertex(int x, int z) const {
        // A step may overshoot the last sample: with 10 samples and a step of 4, the cell from 8
        // would end at 12 and is cut to 9. Without this it would read from the next row or past
        // the end.
        x = std::min(x, res_ - 1), z = std::min(z, res_ - 1);
        const float h = samples_[static_cast<size_t>(z) * res_ + x];
        return origin_ + glm::vec3(x * cellX_, h, z * cellZ_) * scale_;
    }

    // The upward normal and colour of face `which` of the cell at sample (cx, cz).
    void face(glm::vec3 a, glm::vec3 b, glm::vec3 c, int cx, int cz, int which, glm::vec3& normal,
              uint32_t& color) const {
        // The cross product's sign depends on the corners' order, so it is flipped to point up;
        // callers may pass either order.
        glm::vec3 n = glm::cross(b - a, c - a);
        if (n.y < 0.0f) n = -n;
        const float len = glm::length(n);
        const float steep = len > 0.0f ? 1.0f - n.y / len : 0.0f;
        normal = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
        // Undoes the placement, as the colour bands are measured in sample heights, not world
        // heights. The lower bound avoids dividing by a zero scale.
        const float height = ((a.y + b.y + c.y) / 3.0f - origin_.y) / std::max(scale_.y, 1e-6f);
        glm::vec4 col = groundColor((height - low_) / bandSpan_, steep, grass_);
        // A shade from 0.94 to 1.04. Doubling cx and adding `which` gives the cell's two faces
        // different inputs.
        const float mottle = 0.94f + 0.1f * hash(cx * 2 + which, cz);
        color = packColor(glm::vec4(glm::vec3(col) * mottle, 1.0f));
    }

  private:
    // A reference into the collider, not a copy, so a Ground must not outlive those samples or be
    // used while they change.
    const std::vector<float>& samples_;
    glm::vec4 grass_;
    int res_ = 0, step_ = 1;
    glm::vec3 scale_{1.0f}, origin_{0.0f};
    float cellX_ = 1.0f, cellZ_ = 1.0f, low_ = 0.0f, bandSpan_ = 1.0f;
};

const uint32_t kGroundParams = SurfaceParams{0.03f}.packed();

// Sample coordinates from `from` to `to` every `step`, the last one at `to`.
std::vector<int> samplesAlong(int from, int to, int step) {
    std::vector<int> out;
    for (int v = from; v < to; v += step) out.push_back(v);
    // From 0 to 10 by 4 gives 0, 4, 8, 10. The shorter last cell makes a tile end exactly on its
    // border at every level, where its neighbour starts.
    out.push_back(to);
    return out;
}

TerrainTile buildTile(const Ground& g, int x0, int x1, int z0, int z1, int step) {
    TerrainTile tile;
    const std::vector<int> xs = samplesAlong(x0, x1, step), zs = samplesAlong(z0, z1, step);
    const size_t nx = xs.size(), nz = zs.size();
    // Two copies of each point: the first carries the look of the face to its left, the second
    // of the face below it, as each face's last vertex.
    tile.vertices.resize(nx * nz * 2);
    for (size_t j = 0; j < nz; ++j)
        for (size_t i = 0; i < nx; ++i) {
            const MeshVertex v{g.vertex(xs[i], zs[j]), glm::vec3(0, 1, 0), 0u, kGroundParams};
            tile.vertices[(j * nx + i) * 2] = v;
            tile.vertices[(j * nx + i) * 2 + 1] = v;
        }
    auto at = [&](size_t i, size_t j, int copy) { return static_cast<uint32_t>((j * nx + i) * 2 + copy); };
    tile.indices.reserve((nx - 1) * (nz - 1) * 6);
    for (size_t j = 0; j + 1 < nz; ++j)
        for (size_t i = 0; i + 1 < nx; ++i) {
            // The physics splits each cell along the diagonal from (x+1, z) to (x, z+1).
            const uint32_t p00 = at(i, j, 0), p01 = at(i, j + 1, 0), p11 = at(i + 1, j + 1, 0);
            // Only a face's last vertex gives its look, so no two faces may end on the same one.
            // The first face ends on copy 0 of the point at (i+1, j), the second on copy 1 of the
            // point at (i, j+1). Changing the index order below without these would give faces
            // their neighbours' colours.
            const uint32_t lastOf0 = at(i + 1, j, 0), lastOf1 = at(i, j + 1, 1);
            MeshVertex& v0 = tile.vertices[lastOf0];
            MeshVertex& v1 = tile.vertices[lastOf1];
            const glm::vec3 a = tile.vertices[p00].position, b = tile.vertices[p01].position, c = v0.position,
                            d = tile.vertices[p11].position;
            g.face(a, b, c, xs[i], zs[j], 0, v0.normal, v0.color);
            g.face(d, c, b, xs[i], zs[j], 1, v1.normal, v1.color);
            tile.indices.insert(tile.indices.end(), {p00, p01, lastOf0, p11, at(i + 1, j, 0), lastOf1});
        }
    // Skirts under the inner edges, as deep as the tile's heights vary.
    float lowY = tile.vertices.front().position.y, highY = lowY;
    for (const MeshVertex& v : tile.vertices)
        lowY = std::min(lowY, v.position.y), highY = std::max(highY, v.position.y);
    // With heights from 2 to 5 the depth is 3.5, so even a skirt hanging from the highest point
    // ends at 1.5, half a unit below the tile's lowest.
    const float depth = highY - lowY + 0.5f;
    // `look` is a copy: the pushes below may move the vertices it came from.
    auto skirt = [&](size_t ia, size_t ja, size_t ib, size_t jb, const MeshVertex look) {
        const glm::vec3 pa = tile.vertices[at(ia, ja, 0)].position,
                        pb = tile.vertices[at(ib, jb, 0)].position;
        // `at` cannot address these extra vertices, as they follow the grid; both triangles end on
        // one that carries `look`.
        const uint32_t base = static_cast<uint32_t>(tile.vertices.size());
        for (glm::vec3 p : {pa, pb, pa - glm::vec3(0, depth, 0), pb - glm::vec3(0, depth, 0)})
            tile.vertices.push_back({p, look.normal, look.color, kGroundParams});
        tile.indices.insert(tile.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    };
    const int last = g.resolution() - 1;
    // The terrain's outer border has no neighbour and gets no skirt. Each skirt copies the look of
    // the first face in the cell beside it, so this must follow the loop that fills those in.
    for (size_t i = 0; i + 1 < nx; ++i) {
        if (z0 > 0) skirt(i, 0, i + 1, 0, tile.vertices[at(i + 1, 0, 0)]);
        if (z1 < last) skirt(i, nz - 1, i + 1, nz - 1, tile.vertices[at(i + 1, nz - 2, 0)]);
    }
    for (size_t j = 0; j + 1 < nz; ++j) {
        if (x0 > 0) skirt(0, j, 0, j + 1, tile.vertices[at(1, j, 0)]);
        if (x1 < last) skirt(nx - 1, j, nx - 1, j + 1, tile.vertices[at(nx - 1, j, 0)]);
    }
    return tile;
}

}  // namespace

MeshData build(const TerrainCollider& t, glm::vec4 grass) {
    MeshData out;
    const Ground g(t, grass);
    if (g.empty()) return out;
    const int res = g.resolution(), step = g.step();
    out.vertices.reserve(static_cast<size_t>((res - 1) / step + 1) * ((res - 1) / step + 1) * 6);
    for (int z = 0; z < res - 1; z += step)
        for (int x = 0; x < res - 1; x += step) {
            const glm::vec3 p00 = g.vertex(x, z), p10 = g.vertex(x + step, z);
            const glm::vec3 p01 = g.vertex(x, z + step), p11 = g.vertex(x + step, z + step);
            // Split along the same diagonal as in buildTile(), so both forms of the ground have
            // the same surface at equal steps.
            const glm::vec3 corners[2][3] = {{p00, p01, p10}, {p11, p10, p01}};
            for (int which = 0; which < 2; ++which) {
                glm::vec3 n;
                uint32_t color;
                g.face(corners[which][0], corners[which][1], corners[which][2], x, z, which, n, color);
                for (glm::vec3 p : corners[which]) out.vertices.push_back({p, n, color, kGroundParams});
            }
        }
    return out;
}

TerrainTiles buildTiles(const TerrainCollider& t, glm::vec4 grass) {
    TerrainTiles out;
    const Ground g(t, grass);
    if (g.empty()) return out;
    const int last = g.resolution() - 1, span = kTileCells * g.step();
    // Rounded up so that a remainder gets a tile: 100 cells with a span of 32 give 4 tiles, the
    // last covering 96 to 100.
    out.tilesX = out.tilesZ = (last + span - 1) / span;
    out.tiles.resize(static_cast<size_t>(kLevels * out.tilesX * out.tilesZ));
    out.lo.resize(static_cast<size_t>(out.tilesX * out.tilesZ));
    out.hi.resize(out.lo.size());
    for (int level = 0; level < kLevels; ++level)
        for (int z = 0; z < out.tilesZ; ++z)
            for (int x = 0; x < out.tilesX; ++x) {
                const int x0 = x * span, z0 = z * span;
                TerrainTile tile = buildTile(g, x0, std::min(x0 + span, last), z0, std::min(z0 + span, last),
                                             g.step() << level);
                // The finest level's box serves the coarser ones too: their points are a subset of
                // its points, and their skirts hang no deeper.
                if (level == 0) {
                    glm::vec3 lo = tile.vertices.front().position, hi = lo;
                    for (const MeshVertex& v : tile.vertices)
                        lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
                    out.lo[static_cast<size_t>(z * out.tilesX + x)] = lo;
                    out.hi[static_cast<size_t>(z * out.tilesX + x)] = hi;
                }
                // Ordered by level, then z, then x: with 4 by 4 tiles, level 1, z 2, x 3 is at (1
                // * 4 + 2) * 4 + 3 = 27.
                out.tiles[static_cast<size_t>((level * out.tilesZ + z) * out.tilesX + x)] = std::move(tile);
            }
    out.cellWorld = g.cellWorld();
    return out;
}

std::vector<TileDraw> visibleTiles(const TerrainTiles& tiles, const ViewVolume& view, glm::vec3 eye) {
    std::vector<TileDraw> out;
    // Coarser levels start where a cell is a few pixels tall on a 720-line screen.
    const float fine = tiles.cellWorld * 40.0f, medium = tiles.cellWorld * 80.0f;
    for (int z = 0; z < tiles.tilesZ; ++z)
        for (int x = 0; x < tiles.tilesX; ++x) {
            const size_t i = static_cast<size_t>(z * tiles.tilesX + x);
            if (!view.touchesBox(tiles.lo[i], tiles.hi[i])) continue;
            // Clamping the eye to the box gives the box's nearest point, so the distance is 0 for
            // an eye inside it.
            const float distance = glm::distance(eye, glm::clamp(eye, tiles.lo[i], tiles.hi[i]));
            // With cells of 0.5 units the limits are 20 and 40, so a tile 30 away is drawn at
            // level 1.
            const int level = distance < fine ? 0 : distance < medium ? 1 : 2;
            out.push_back({x, z, level, distance});
        }
    // Nearest first, so that with depth testing near ground can hide what lies behind it before
    // that is shaded.
    std::sort(out.begin(), out.end(),
              [](const TileDraw& a, const TileDraw& b) { return a.distance < b.distance; });
    return out;
}

}  // namespace vel::terrain
