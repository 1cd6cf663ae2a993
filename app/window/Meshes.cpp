/*
 * Generates vertex and index lists for the primitive shapes. BuildPrimitive picks a shape
 * function, which appends to one Builder: Add stores a vertex and hands back its index, and Tri
 * orders three indices by the stored normals. Shape code can therefore list corners in either
 * direction, but has to give outward normals before calling Tri. A vertex carries one normal, so
 * faces that meet at a hard edge get vertices of their own.
 */
#include "app/window/Meshes.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

using engine::Vector3;

struct Builder {
    MeshData m;

    // Indices are 16 bits wide, so a mesh may hold at most 65536 vertices; the capsule below makes
    // 18 * 25 = 450.
    uint16_t Add(Vector3 p, Vector3 n) {
        m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
        return static_cast<uint16_t>(m.vertices.size() - 1);
    }
    // Adds the triangle facing along the vertices' normals: the winding is fixed from them.
    void Tri(uint16_t a, uint16_t b, uint16_t c) {
        auto P = [&](uint16_t i) { return Vector3{m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz}; };
        auto N = [&](uint16_t i) { return Vector3{m.vertices[i].nx, m.vertices[i].ny, m.vertices[i].nz}; };
        // Example: (0,0,0), (1,0,0), (0,1,0) with normals (0,0,-1) have the cross product (0,0,1).
        // The dot product is negative, so the order stays; with normals (0,0,1) b and c would be
        // swapped.
        Vector3 cross = Vector3::Cross(P(b) - P(a), P(c) - P(a));
        Vector3 n = N(a) + N(b) + N(c);
        // Counter-clockwise on screen means the cross product points away from the viewer.
        if (Vector3::Dot(cross, n) > 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // The corners have to go round the edge in order, as the square is split along a-c.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        uint16_t i0 = Add(a, n), i1 = Add(b, n), i2 = Add(c, n), i3 = Add(d, n);
        Tri(i0, i1, i2);
        Tri(i0, i2, i3);
    }
};

constexpr float kPi = 3.14159265358979f;

void Box(Builder& b) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vector3 n{axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0};
            // u is another axis at right angles to n, and v completes the face. For n = (1,0,0), u
            // is (0,0,1) and v is (0,-1,0).
            Vector3 u{axis == 1 ? 1.0f : 0, axis == 2 ? 1.0f : 0, axis == 0 ? 1.0f : 0};
            Vector3 v = Vector3::Cross(n, u);
            Vector3 c = n * h;
            b.Quad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
}

// Two faces with opposite normals and their own vertices, since back faces are culled when drawn.
void TwoSidedSquare(Builder& b, Vector3 u, Vector3 v, Vector3 n) {
    const float h = 0.5f;
    for (float s : {1.0f, -1.0f})
        b.Quad(-u * h - v * h, u * h - v * h, u * h + v * h, -u * h + v * h, n * s);
}

void Cylinder(Builder& b, int segments) {
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        uint16_t v0 = b.Add(n0 * r + Vector3{0, -h, 0}, n0), v1 = b.Add(n1 * r + Vector3{0, -h, 0}, n1);
        uint16_t v2 = b.Add(n1 * r + Vector3{0, h, 0}, n1), v3 = b.Add(n0 * r + Vector3{0, h, 0}, n0);
        b.Tri(v0, v1, v2);
        b.Tri(v0, v2, v3);
        for (float s : {-1.0f, 1.0f}) {
            Vector3 n{0, s, 0};
            // The Add calls may run in any order, as C++ leaves argument order open; Tri sets the
            // winding, so the result is the same shape.
            b.Tri(b.Add({0, s * h, 0}, n), b.Add(n0 * r + Vector3{0, s * h, 0}, n),
                  b.Add(n1 * r + Vector3{0, s * h, 0}, n));
        }
    }
}

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it
// (a capsule when stretch > 0), scaled so the whole fits in a unit height.
void Sphere(Builder& b, int rings, int segments, float stretch) {
    const float r = 0.5f;
    const float total = 2 * r + 2 * stretch;
    const float k = 1.0f / total;  // fit the height into one unit
    const int first = static_cast<int>(b.m.vertices.size());
    // A capsule doubles the equator row, once lifted and once lowered; the band between them is
    // the straight side. With 16 rings, rows 8 and 9 both use ring 8.
    const int rows = rings + (stretch > 0 ? 1 : 0);
    for (int row = 0; row <= rows; ++row) {
        int ring = row;
        float lift = stretch;
        if (stretch > 0 && row > rings / 2) {
            ring = row - 1;
            lift = -stretch;
        }
        float polar = kPi * ring / rings;
        float y = std::cos(polar), s = std::sin(polar);
        // The seam column is stored twice, so at() can use i + 1 without wrapping round.
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * i / segments;
            Vector3 n{s * std::cos(a), y, s * std::sin(a)};
            Vector3 p = n * r + Vector3{0, lift, 0};
            b.Add({p.x, p.y * k, p.z}, n);
        }
    }
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < segments; ++i) {
            auto at = [&](int rr, int ii) { return static_cast<uint16_t>(first + rr * (segments + 1) + ii); };
            uint16_t a = at(row, i), c = at(row + 1, i), d = at(row + 1, i + 1), e = at(row, i + 1);
            // The pole rows give one real triangle per segment.
            if (row < rows - 1) b.Tri(a, c, d);
            if (row > 0) b.Tri(a, d, e);
        }
}

void Wedge(Builder& b) {
    // A ramp: full floor, upright back face at z = -0.5, slope down to the front edge at z = 0.5.
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    Vector3 slope = Vector3{0, 1, 1}.normalized();
    b.Quad({-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}, slope);
    for (float s : {-1.0f, 1.0f}) {
        Vector3 n{s, 0, 0};
        b.Tri(b.Add({s * h, -h, -h}, n), b.Add({s * h, h, -h}, n), b.Add({s * h, -h, h}, n));
    }
}

}  // namespace

MeshData BuildPrimitive(engine::PrimitiveMesh shape, float capsuleAspect) {
    Builder b;
    using engine::PrimitiveMesh;
    switch (shape) {
        case PrimitiveMesh::Box:
            Box(b);
            break;
        case PrimitiveMesh::Plane:
            TwoSidedSquare(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
            break;
        case PrimitiveMesh::Quad:
            TwoSidedSquare(b, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
            break;
        case PrimitiveMesh::Cylinder:
            Cylinder(b, 24);
            break;
        case PrimitiveMesh::Sphere:
            Sphere(b, 16, 24, 0);
            break;
        case PrimitiveMesh::Capsule:
            // Aspect 2 gives a stretch of 0.5: a total height of 2, halved by k to fit one unit.
            // Aspects below 1 give a plain sphere.
            Sphere(b, 16, 24, 0.5f * (std::max(capsuleAspect, 1.0f) - 1.0f));
            break;
        case PrimitiveMesh::Wedge:
            Wedge(b);
            break;
    }
    return b.m;
}

}  // namespace window
