#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Projection : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    Camera* cam = nullptr;
    const glm::vec2 screen{1280, 720};
    void SetUp() override {
        Object* o = engine.createObject("Camera");
        o->setTag("MainCamera");
        o->transform().setPosition({0, 2, -10});
        cam = o->addComponent<Camera>();
        cam->fieldOfView = 90.0f;  // tan(45) = 1: a point at depth d and height d sits on the top edge
    }
};

TEST_F(Projection, APointInFrontOfTheCameraLandsWhereThePerspectivePutsIt) {
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;  // origin bottom left
    };
    const float aspect = 1280.0f / 720.0f;
    const Case cases[] = {
        {{0, 2, 0}, {640, 360, 10}},                   // straight ahead: the centre
        {{0, 12, 0}, {640, 720, 10}},                  // 10 up at depth 10: the top edge
        {{10 * aspect, 2, 0}, {1280, 360, 10}},        // the right edge
        {{-2.5f * aspect, -0.5f, 0}, {480, 270, 10}},  // a quarter of the way left and down
        {{0, 2, -20}, {640, 360, -10}},                // behind: negative depth
    };
    for (const Case& c : cases) {
        const glm::vec3 p = cam->worldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(p.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(p.z, c.screen.z, 1e-4f);
    }
    // GUI coordinates run downward: the top edge is y = 0.
    EXPECT_NEAR(cam->worldToGuiPoint({0, 12, 0}, screen).y, 0.0f, 1e-2f);
}

TEST_F(Projection, ATurnedCameraProjectsInItsOwnFrame) {
    cam->transform().setEulerAngles({0, 90, 0});  // now looking along +X
    const glm::vec3 p = cam->worldToScreenPoint({5, 2, -10}, screen);
    EXPECT_NEAR(p.x, 640.0f, 1e-2f);
    EXPECT_NEAR(p.y, 360.0f, 1e-2f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
}

TEST_F(Projection, ACornerViewportProjectsIntoItsCorner) {
    cam->viewport = {0.75f, 0.0f, 0.25f, 0.25f};  // top right quarter-by-quarter
    const glm::vec3 gui = cam->worldToGuiPoint({0, 2, 0}, screen);
    EXPECT_NEAR(gui.x, 1120.0f, 1e-2f);
    EXPECT_NEAR(gui.y, 90.0f, 1e-2f);
}

TEST_F(Projection, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
    Object* other = engine.createObject("Minimap");
    other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST_F(Projection, TheViewMatrixSeesTheSamePointAheadAsOpenGLDoes) {
    const glm::vec4 eye = cam->viewMatrix() * glm::vec4(0, 2, 0, 1);
    EXPECT_NEAR(eye.z, -10.0f, 1e-4f);  // in front of a GL eye is -Z
    const glm::vec4 clip = cam->projectionMatrix(16.0f / 9.0f) * eye;
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_GT(clip.w, 0.0f);
}

}  // namespace
}  // namespace vel::test
