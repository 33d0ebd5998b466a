/*
 * Rotation, matrix and scalar helpers that take and return angles in degrees. Matrices keep their
 * translation in m[12] to m[14] and act on column vectors, so in a * b the right-hand matrix
 * applies first. Quaternion functions treat q and -q as the same rotation.
 */
#include "platform/core/Math.h"

namespace ql {

Quat Quat::lookRotation(Vec3 dir, Vec3 up) {
  Vec3 f = dir.normalized();
  if (f.sqrLength() < 1e-12f) return identity();
  Vec3 r = cross(up, f);
  // When up is parallel to f the cross product vanishes, so the z axis stands in for up, or r
  // becomes the x axis if f lies along z as well. With dir and up both (0,1,0), r becomes
  // (-1,0,0).
  if (r.sqrLength() < 1e-12f)
    r = cross(Vec3{0, 0, 1}, f).sqrLength() > 1e-12f ? cross(Vec3{0, 0, 1}, f) : Vec3{1, 0, 0};
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // The branches solve for a large quaternion component first, which keeps the divisor s well away
  // from zero. Here tr > 0 makes s greater than 2; the identity gives tr = 3, s = 4 and w = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

static float wrap360(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 after the addition and must become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): q = Ry * Rx * Rz.
  Quat q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value just past 1, where asin gives NaN.
  sinX = clampf(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis, so
    // z is set to 0 and y carries the whole turn.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  }
  return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Flipping b keeps its rotation but takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For rotations less than about 3.6 degrees apart sin(th) nears zero, so a normalized straight
  // blend replaces the division.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // A quaternion holds half the angle: a dot product of 0.7071 gives 45 degrees, doubled to 90.
  // The min keeps rounding from taking acos out of its range.
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle < 1e-4f || angle <= maxDegrees) return to;
  // A step of 10 degrees over an angle of 90 gives t = 0.111; a negative step is clamped to 0 by
  // slerp and leaves the rotation at from.
  return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
  Mat4 o;
  Vec3 x = r * Vec3{s.x, 0, 0}, y = r * Vec3{0, s.y, 0}, z = r * Vec3{0, 0, s.z};
  o.m[0] = x.x;
  o.m[1] = x.y;
  o.m[2] = x.z;
  o.m[3] = 0;
  o.m[4] = y.x;
  o.m[5] = y.y;
  o.m[6] = y.z;
  o.m[7] = 0;
  o.m[8] = z.x;
  o.m[9] = z.y;
  o.m[10] = z.z;
  o.m[11] = 0;
  o.m[12] = t.x;
  o.m[13] = t.y;
  o.m[14] = t.z;
  o.m[15] = 1;
  return o;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 o;
  float c = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  for (float& v : o.m) v = 0;
  o.m[0] = c / aspect;
  o.m[5] = c;
  // Maps view depth to -1 at the near plane and 1 at the far one after the divide by w. With n = 1
  // and f = 3, m[10] is -2 and m[14] is -3, so z = -3 gives 3 / 3 = 1.
  o.m[10] = (f + n) / (n - f);
  o.m[11] = -1;
  o.m[14] = 2 * f * n / (n - f);
  return o;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
  // Camera looks down -z in view space.
  Vec3 f = (target - eye).normalized();
  // Needs an up that is not parallel to the view direction, or the cross product has no length.
  Vec3 s = cross(f, up).normalized();
  Vec3 u = cross(s, f);
  Mat4 o;
  o.m[0] = s.x;
  o.m[4] = s.y;
  o.m[8] = s.z;
  o.m[1] = u.x;
  o.m[5] = u.y;
  o.m[9] = u.z;
  o.m[2] = -f.x;
  o.m[6] = -f.y;
  o.m[10] = -f.z;
  o.m[12] = -dot(s, eye);
  o.m[13] = -dot(u, eye);
  o.m[14] = dot(f, eye);
  return o;
}

Mat4 Mat4::operator*(const Mat4& b) const {
  Mat4 o;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += at(r, k) * b.at(k, c);
      o.at(r, c) = v;
    }
  return o;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  // There is no divide by w, so this suits affine matrices, not a perspective one.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverseAffine() const {
  // General 3x3 inverse of the linear part, then the translation.
  float a = at(0, 0), b = at(0, 1), c = at(0, 2), d = at(1, 0), e = at(1, 1), f = at(1, 2), g = at(2, 0),
        h = at(2, 1), i = at(2, 2);
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 o;
  // A uniform scale below about 0.0001 already counts as singular, its determinant being the cube
  // of the scale.
  if (std::fabs(det) < 1e-12f) return o;
  float inv = 1.0f / det;
  o.at(0, 0) = A * inv;
  o.at(0, 1) = -(b * i - c * h) * inv;
  o.at(0, 2) = (b * f - c * e) * inv;
  o.at(1, 0) = B * inv;
  o.at(1, 1) = (a * i - c * g) * inv;
  o.at(1, 2) = -(a * f - c * d) * inv;
  o.at(2, 0) = C * inv;
  o.at(2, 1) = -(a * h - b * g) * inv;
  o.at(2, 2) = (a * e - b * d) * inv;
  Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
  // Undoing the move comes before undoing the linear part, so the new translation is the inverse
  // linear part applied to -t.
  Vec3 it = o.transformVector(t);
  o.at(0, 3) = -it.x;
  o.at(1, 3) = -it.y;
  o.at(2, 3) = -it.z;
  return o;
}

// Using floor wraps negatives upward: -90 with length 360 gives 270. The clamp catches rounding at
// the ends.
float repeatf(float t, float length) { return clampf(t - std::floor(t / length) * length, 0.0f, length); }

float deltaAngle(float current, float target) {
  float d = repeatf(target - current, 360.0f);
  // Picks the shorter turn, in the range above -180 up to 180: from 350 to 10 gives -340, wrapped
  // to 20; from 10 to 350 gives 340, then -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), the decay of a critically damped spring. The caller keeps velocity
  // between calls.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float maxChange = maxSpeed * smoothTime;
  change = clampf(change, -maxChange, maxChange);
  // Moves the aim point to match the clamped change, so a distant target is approached at limited
  // speed.
  float t = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = t + (change + temp) * e;
  // Detects an overshoot: going from 0 to 10, an out of 10.2 makes both sides true.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

}  // namespace ql
