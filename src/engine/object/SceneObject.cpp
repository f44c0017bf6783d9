/*
 * Implements the object tree: placement, parent links, activity and component start-up. World
 * placement is not stored but worked out from the local values up the parent chain on each call,
 * while Touch stamps changes so that versions can be compared. Activity flows downwards:
 * RefreshActive sets the effective flag, runs the component steps and then visits the children.
 * SetActive, SetParent and AddComponent run these steps only when the object has a scene; a
 * detached tree just records flags and links.
 */
#include "engine/object/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Scene.h"
#include "engine/object/TypeRegistry.h"
#include "engine/object/World.h"

namespace engine {
namespace {
unsigned long g_nextObjectId = 1;
}

SceneObject::SceneObject(std::string n) : name(std::move(n)), id_(g_nextObjectId++) {}

SceneObject::~SceneObject() = default;

namespace {
unsigned long g_transformEpoch = 0;
}

// Stamps come from one rising counter, so the newest stamp along the parent chain changes whenever
// anything on the chain moves or the chain itself changes.
void SceneObject::Touch() {
  version_ = ++g_transformEpoch;
}

unsigned long SceneObject::TransformEpoch() {
  return g_transformEpoch;
}

// With an own stamp of 4, a parent at 9 and a grandparent at 2 the result is 9; moving the
// grandparent next stamps it above 9, so the result changes too.
unsigned long SceneObject::transformVersion() const {
  unsigned long v = 0;
  for (const SceneObject* o = this; o; o = o->parent_) v = std::max(v, o->version_);
  return v;
}

Affine2 SceneObject::LocalToWorld() const {
  Affine2 local = Affine2::FromTRS(localPosition_, localEuler_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 SceneObject::position() const {
  Vec2 p = parent_ ? parent_->LocalToWorld().Apply(localPosition_.xy()) : localPosition_.xy();
  float z = localPosition_.z;
  for (const SceneObject* o = parent_; o; o = o->parent_) z += o->localPosition_.z;
  return {p.x, p.y, z};
}

void SceneObject::SetPosition(Vec3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  Vec2 local = parent_->LocalToWorld().Inverse().Apply(world.xy());
  // Undoes the summing in position(): for world depth 10 under a parent at 2 and a grandparent at
  // 3, the local depth becomes 5.
  float z = world.z;
  for (const SceneObject* o = parent_; o; o = o->parent_) z -= o->localPosition_.z;
  SetLocalPosition({local.x, local.y, z});
}

float SceneObject::worldRotationZ() const {
  Affine2 m = LocalToWorld();
  float angle = std::atan2(m.b, m.a) * kRad2Deg;
  return m.Determinant() < 0 ? -angle : angle;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // never under its own child
  // Read while the old parent link still stands; after the switch position() would use the new
  // chain.
  Vec3 world = position();
  if (parent_) std::erase(parent_->children_, this);
  // A child lives in its parent's scene: under an object kept across scene changes it is kept too, and
  // under an object of the level it is unloaded with the level (so no parent keeps a freed child).
  if (newParent && scene_ && newParent->scene_ && newParent->scene_ != scene_)
    scene_->MoveSubtree(*this, *newParent->scene_);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) SetPosition(world);
  // SetPosition stamps nothing when the local position comes out unchanged, yet the chain is a
  // different one, so the stamp is made here regardless.
  Touch();
  if (scene_) RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::AttachDetachedChild(std::shared_ptr<SceneObject> child) {
  child->parent_ = this;
  children_.push_back(child.get());
  heldChildren_.push_back(std::move(child));
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (auto* c : children_)
    if (c->name == childName) return c;
  return nullptr;
}

// For "Body/Hand" the first round finds Body and the second finds Hand below it. An empty path
// returns this object itself; a missing part ends the walk with null.
SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    at = at->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (scene_) RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  // Nothing below can change either in this case, for example when an object under an inactive
  // parent flips its own flag.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  auto keep = shared_from_this();  // a lifecycle step may destroy or re-parent this object
  if (now) {
    awakened_ = true;
    // Indexed, with the size read each round, because Awake or an enable step may add components
    // and reallocate the list; the shared copy keeps the current one alive.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      auto c = components_[i];
      if (!c->awakened_) {
        c->awakened_ = true;
        c->Awake();
      }
      if (activeInHierarchy_ && c->enabled_ && !c->onEnableDelivered_ && !c->destroyed_)
        World::Get().OnComponentEnabled(*c);
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      auto c = components_[i];
      if (c->onEnableDelivered_) World::Get().OnComponentDisabled(*c);
    }
  }
  // Copied because the children's steps may alter children_; the parent test skips a child that
  // was re-parented meanwhile.
  auto kids = children_;
  for (auto* child : kids)
    if (child->parent_ == this) child->RefreshActive(activeInHierarchy_);
}

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
  out.push_back(this);
  for (auto* c : children_) c->CollectSubtree(out);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  if (!c.type_) c.type_ = &TypeRegistry::For(c);
  // Listed before Awake runs, so Awake can already find the component on its object.
  components_.push_back(std::shared_ptr<Component>(std::move(component)));
  if (scene_ && activeInHierarchy_) {
    c.awakened_ = true;
    c.Awake();
    if (activeInHierarchy_ && c.enabled_ && !c.onEnableDelivered_) World::Get().OnComponentEnabled(c);
  }
  return c;
}

int SceneObject::SendMessage(std::string_view operation, const OpArg& arg) {
  int answered = 0;
  // The copy fixes who is called: components added by an operation are not asked in this round,
  // and removed ones stay alive until it ends.
  auto list = components_;
  for (auto& c : list)
    if (c->CallOperation(operation, arg)) ++answered;
  return answered;
}

}  // namespace engine
