#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

TEST_F(PhysicsTest, RaycastReportsTheNearestHit) {
    Ground();
    GameObject* box = Body("Box", {0, 2, 0});
    box->GetComponent<Rigidbody>()->isKinematic = true;
    auto hit = Physics::Raycast({0, 10, 0}, {0, -2, 0});  // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_EQ(hit->transform, box->transform());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
    EXPECT_EQ(hit->point, (Vector3{0, 2.5f, 0}));
    EXPECT_EQ(hit->normal, Vector3::up());

    auto all = Physics::RaycastAll({0, 10, 0}, Vector3::down());
    ASSERT_EQ(all.size(), 2u);  // the box and then the ground, nearest first
    EXPECT_EQ(all[1].collider->gameObject()->name(), "Ground");
    EXPECT_EQ(all[1].rigidbody, nullptr);
    EXPECT_NEAR(all[1].distance, 10.0f, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 5.0f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::zero()));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::up()));
}

TEST_F(PhysicsTest, RaycastHonoursTheLayerMask) {
    Ground("Road", 9);
    GameObject* traffic = StaticBox("Traffic", {0, 1, 0}, {2, 1, 4});
    traffic->layer = 8;
    struct Case {
        int mask;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, "Traffic"}, {1 << 8, "Traffic"}, {1 << 9, "Road"},
        {(1 << 8) | (1 << 9), "Traffic"},           {1 << 3, nullptr},   {0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto hit = Physics::Raycast({0, 10, 0}, Vector3::down(), 100, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->gameObject()->name(), c.expected);
        }
    }
    // The default layers leave out "Ignore Raycast".
    traffic->layer = 2;
    EXPECT_EQ(Physics::Raycast({0, 10, 0}, Vector3::down())->collider->gameObject()->name(), "Road");
}

TEST_F(PhysicsTest, RaycastTriggerInteraction) {
    Ground();
    StaticBox("Checkpoint", {0, 1, 0}, {4, 1, 1}, true);
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        const char* expected;
    };
    const Case cases[] = {
        {QueryTriggerInteraction::UseGlobal, true, "Checkpoint"},
        {QueryTriggerInteraction::UseGlobal, false, "Ground"},
        {QueryTriggerInteraction::Ignore, true, "Ground"},
        {QueryTriggerInteraction::Collide, false, "Checkpoint"},
    };
    for (const Case& c : cases) {
        Physics::queriesHitTriggers = c.global;
        auto hit = Physics::Raycast({0, 5, 0}, Vector3::down(), 100, Physics::AllLayers, c.q);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject()->name(), c.expected);
    }
    Physics::queriesHitTriggers = true;
}

TEST_F(PhysicsTest, RaycastFromInsideAColliderMissesIt) {
    Ground();
    Body("Car", {0, 1, 0}, {2, 1, 4})->GetComponent<Rigidbody>()->isKinematic = true;
    auto hit = Physics::Raycast({0.5f, 1.2f, 1}, Vector3::down(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "Ground");
    EXPECT_NEAR(hit->distance, 1.2f, 1e-4f);
}

TEST_F(PhysicsTest, RaycastAgainstEachShape) {
    GameObject* sphere = GameObject::Create("Sphere");
    sphere->transform()->SetPosition({0, 0, 10});
    sphere->AddComponent<SphereCollider>()->radius = 1;
    sphere->transform()->SetLocalScale({2, 1, 1});  // the largest axis scales the radius

    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition({10, 0, 0});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 4;
    cap->direction = 2;  // along z

    GameObject* turned = GameObject::Create("Turned");
    turned->transform()->SetPosition({-10, 0, 0});
    turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    turned->AddComponent<BoxCollider>()->size = {2, 2, 2};

    struct Case {
        Vector3 origin, dir;
        const char* name;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "Sphere", 8.0f},
        {{10, 0, -10}, {0, 0, 1}, "Capsule", 8.0f},                     // the cap's tip
        {{10, 5, 1.2f}, {0, -1, 0}, "Capsule", 4.5f},                   // the cylinder's side
        {{-10, 0, 10}, {0, 0, -1}, "Turned", 10.0f - std::sqrt(2.0f)},  // a corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Physics::Raycast(c.origin, c.dir, 50);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject()->name(), c.name);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
    EXPECT_FALSE(Physics::Raycast({10, 5, 2.6f}, Vector3::down(), 50));  // past the capsule's end
}

// Rays in every direction, far from the origin, against colliders that have rested for a while and a
// body that moves: each collider along the ray is found once, nearest first.
TEST_F(PhysicsTest, RaycastAllFindsEachColliderAlongTheRay) {
    StaticBox("A", {20000, 0, 0}, {2, 2, 2});
    StaticBox("B", {20000, 0, 10}, {2, 2, 2});
    GameObject* c = Body("C", {20000, 0, 20}, {2, 2, 2});
    c->GetComponent<Rigidbody>()->isKinematic = true;
    StaticBox("D", {0, 0, 0}, {2, 2, 2});
    Steps(5);
    c->GetComponent<Rigidbody>()->MovePosition({20000, 0, 21});
    Steps(1);
    struct Case {
        Vector3 origin, dir;
        std::vector<std::string> names;
        float first;
    };
    const Case cases[] = {
        {{20000, 0, -10}, {0, 0, 1}, {"A", "B", "C"}, 9.0f},
        {{20000, 0, 40}, {0, 0, -1}, {"C", "B", "A"}, 18.0f},
        {{20000, 30, 10}, {0, -1, 0}, {"B"}, 29.0f},
        {{19990, -10, 10}, {1, 1, 0}, {"B"}, 9.0f * std::sqrt(2.0f)},  // through a corner edge
        {{0, 10, 0}, {1e-40f, -1, 0}, {"D"}, 9.0f},                    // all but along an axis
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.names[0]);
        auto hits = Physics::RaycastAll(k.origin, k.dir, 100);
        std::vector<std::string> names;
        for (auto& h : hits)
            names.push_back(h.collider->gameObject()->name());
        ASSERT_EQ(names, k.names);
        EXPECT_NEAR(hits[0].distance, k.first, 1e-2f);
    }
}

TEST_F(PhysicsTest, RaycastSeesTransformMovesAtOnce) {
    GameObject* box = Body("Box", {0, 0, 0});
    box->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* wall = StaticBox("Wall", {0, 0, 50}, {2, 2, 1});
    Steps(1);
    box->transform()->SetPosition({0, 0, 20});
    wall->transform()->SetPosition({0, 0, 30});
    auto hit = Physics::Raycast({0, 0, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), box);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-4f);
    hit = Physics::Raycast({0, 0, 25}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);

    // A collider edited in place too.
    wall->GetComponent<BoxCollider>()->size = {2, 2, 5};
    EXPECT_NEAR(Physics::Raycast({0, 0, 25}, Vector3::forward(), 100)->distance, 2.5f, 1e-4f);
}

// Between two queries nothing moves; each edit of a collider setting alone must still be seen.
TEST_F(PhysicsTest, RaycastSeesColliderEditsWithoutMoves) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0, 10});
    auto* sphere = ball->AddComponent<SphereCollider>();
    GameObject* pole = GameObject::Create("Pole");
    pole->transform()->SetPosition({5, 0, 10});
    auto* capsule = pole->AddComponent<CapsuleCollider>();
    GameObject* car = Body("Car", {10, 0, 10});
    car->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* roof = GameObject::Create("Roof", car->transform());
    roof->transform()->SetLocalPosition({0, 2, 0});
    roof->AddComponent<BoxCollider>();
    Steps(1);
    auto down = [](float x) {
        return Physics::Raycast({x, 10, 10}, Vector3::down(), 100, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore);
    };
    ASSERT_TRUE(down(0));
    EXPECT_NEAR(down(0)->distance, 9.5f, 1e-4f);

    sphere->radius = 2;
    EXPECT_NEAR(down(0)->distance, 8.0f, 1e-4f);
    sphere->center = Vector3{0, 1, 0};
    EXPECT_NEAR(down(0)->distance, 7.0f, 1e-4f);
    sphere->isTrigger = true;
    EXPECT_FALSE(down(0));

    EXPECT_NEAR(down(5)->distance, 9.0f, 1e-4f);
    capsule->height = 6;
    EXPECT_NEAR(down(5)->distance, 7.0f, 1e-4f);
    capsule->direction = 0;  // lying along x: its side faces up
    EXPECT_NEAR(down(5)->distance, 9.5f, 1e-4f);

    EXPECT_NEAR(down(10)->distance, 7.5f, 1e-4f);  // the roof on top of the body
    auto* body = car->GetComponent<Rigidbody>();
    EXPECT_NEAR(body->centerOfMass().y, 1.0f, 1e-4f);
    roof->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_NEAR(down(10)->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(body->centerOfMass().y, 0.0f, 1e-4f);  // the body is rebuilt without it
}

// Queries read again only what moved since the last one: a move must be seen wherever in the
// hierarchy it was made.
TEST_F(PhysicsTest, RaycastSeesMovesMadeAnywhereAboveACollider) {
    auto hitX = [](float x) -> std::string {
        auto hit = Physics::Raycast({x, 10, 0}, Vector3::down(), 100);
        return hit ? hit->collider->gameObject()->name() : "";
    };
    // A grandparent without colliders moves its grandchild's collider.
    GameObject* top = GameObject::Create("Top");
    GameObject* mid = GameObject::Create("Mid", top->transform());
    GameObject* leaf = StaticBox("Leaf", {0, 0, 0}, {1, 1, 1});
    leaf->transform()->SetParent(mid->transform());
    Steps(1);
    EXPECT_EQ(hitX(0), "Leaf");
    top->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(hitX(0), "");
    EXPECT_EQ(hitX(5), "Leaf");

    // Moved under another parent, then carried by it.
    GameObject* carrier = GameObject::Create("Carrier");
    EXPECT_EQ(hitX(5), "Leaf");
    leaf->transform()->SetParent(carrier->transform());
    carrier->transform()->SetPosition({-5, 0, 0});
    EXPECT_EQ(hitX(5), "");
    EXPECT_EQ(hitX(0), "Leaf");
    top->transform()->SetPosition({20, 0, 0});  // its old parents no longer carry it
    EXPECT_EQ(hitX(0), "Leaf");

    // A moved object destroyed before the next query.
    GameObject* gone = StaticBox("Gone", {30, 0, 0}, {1, 1, 1});
    EXPECT_EQ(hitX(30), "Gone");
    gone->transform()->SetPosition({31, 0, 0});
    DestroyImmediate(gone);
    EXPECT_EQ(hitX(30), "");
    EXPECT_EQ(hitX(0), "Leaf");

    // More moves between two queries than are listed one by one.
    std::vector<GameObject*> many;
    for (int i = 0; i < 1100; ++i)
        many.push_back(
            StaticBox("Box" + std::to_string(i), {100.0f + static_cast<float>(i), 0, 0}, {0.5f, 1, 1}));
    EXPECT_EQ(hitX(100), "Box0");
    for (auto* g : many)
        g->transform()->SetPosition(g->transform()->position() + Vector3{0, 0, 5});
    EXPECT_EQ(hitX(100), "");
    EXPECT_EQ(hitX(1199), "");
}

// A body riding on another body is carried by the step's write-back of the one below.
TEST_F(PhysicsTest, RaycastSeesABodyCarriedByTheBodyBelow) {
    GameObject* truck = Body("Truck", {0, 0, 0});
    auto* rb = truck->GetComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* load = Body("Load", {0, 2, 0});
    load->GetComponent<Rigidbody>()->isKinematic = true;
    load->transform()->SetParent(truck->transform());
    Steps(1);
    rb->velocity = {50, 0, 0};
    Steps(1);
    float x = truck->transform()->position().x;
    ASSERT_GT(x, 0.5f);
    auto hit = Physics::Raycast({x, 10, 0}, Vector3::down(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), load);
    EXPECT_FALSE(Physics::Raycast({x - 1.0f, 10, 0}, Vector3::down(), 100));
}

}  // namespace
}  // namespace physicstest
