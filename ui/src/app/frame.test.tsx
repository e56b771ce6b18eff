import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { mergeFeatureGates, SIGNED_OUT_VIEWER } from "@/shared/access";
import { serverSyncLine } from "@/app/SettingsView";
import { SidebarNav } from "@/app/SidebarNav";
import { SidebarNavPanel } from "@/app/SidebarNavPanel";
import { SidebarProvider, useSidebar } from "@/kit/sidebar";
import { TooltipProvider } from "@/kit/tooltip";
import type { AuthViewer, ViewerTier } from "@/native/records";
import type { FeatureGates } from "@/native/types";
import { frameAnswers } from "@tests/fixtures/frameAnswers";
import { managedPackage, packageStatus, toolkitSnapshot, viewer as viewerRecord } from "@tests/fixtures/records";
import { installBridge } from "@tests/standInBridge";
import { testFrame } from "@tests/testFrame";

const viewerOf = (tier: ViewerTier): AuthViewer => ({
  ...SIGNED_OUT_VIEWER,
  state: "signed-in",
  tier,
  username: "Thalia",
});

function renderNav(viewer: AuthViewer, gates: FeatureGates, attentionCount = 0) {
  return render(
    <TooltipProvider>
      <SidebarProvider>
        <SidebarNav
          view="check"
          onViewChange={() => {}}
          attentionCount={attentionCount}
          viewer={viewer}
          featureGates={mergeFeatureGates(gates)}
        />
      </SidebarProvider>
    </TooltipProvider>,
  );
}

const lockedItems = () =>
  screen
    .queryAllByRole("img", { name: /requires sign-in$/ })
    .map((lock) => lock.getAttribute("aria-label")?.replace(" requires sign-in", ""));

describe("SidebarNav", () => {
  it("lists all eight views in a named navigation landmark and locks the guild tools for a pug", () => {
    renderNav(SIGNED_OUT_VIEWER, {});
    expect(screen.getAllByRole("listitem")).toHaveLength(8);
    expect(within(screen.getByRole("navigation", { name: "Workspace" })).getAllByRole("listitem")).toHaveLength(8);
    expect(lockedItems()).toEqual(["Recruit Scout", "Boss Tools", "Marshal 14"]);
    screen.getByText("Signed out · pug");
    screen.getByText("v0.3.5");
  });

  it.each<[ViewerTier, Record<string, string>, string[]]>([
    ["member", { "boss-tools": "member" }, ["Recruit Scout", "Marshal 14"]],
    ["raider", { "boss-tools": "member" }, ["Recruit Scout", "Marshal 14"]],
    ["member", { "recruit-tools": "pug" }, ["Recruit Scout", "Boss Tools", "Marshal 14"]],
    ["officer", {}, []],
  ])("locks for a %s with gates %j: %j", (tier, gates, locked) => {
    renderNav(viewerOf(tier), gates);
    expect(lockedItems()).toEqual(locked);
  });

  it("counts packages that need attention only when there are some", () => {
    const { unmount } = renderNav(viewerOf("officer"), {}, 0);
    const packagesItem = () => screen.getByText("Packages").closest("li")!;
    expect(packagesItem().querySelector('[data-slot="sidebar-menu-badge"]')).toBeNull();
    unmount();
    renderNav(viewerOf("officer"), {}, 3);
    expect(within(packagesItem()).getByText("3")).toHaveAttribute("data-slot", "sidebar-menu-badge");
    screen.getByText("Officer access");
  });

  it("refuses sidebar parts outside their provider", () => {
    const Orphan = () => {
      useSidebar();
      return null;
    };
    const quiet = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<Orphan />)).toThrow("useSidebar must be used within a SidebarProvider.");
    quiet.mockRestore();
  });
});

describe("the navigation on the frame's store", () => {
  afterEach(() => {
    delete window.quillmarrow;
  });

  it("claims nothing until start-up reads the viewer, then locks and counts from the frame's viewer and scan", async () => {
    const missing = (id: string) => packageStatus(managedPackage({ id }), { status: "Missing", isInstalled: false });
    installBridge({
      ...frameAnswers({
        retailPath: "/games/_retail_",
        statuses: [missing("BossMods"), missing("RaidTimers")],
        toolkit: toolkitSnapshot({ featureGates: { "boss-tools": "member" } }),
      }),
      auth_viewer: () => viewerRecord({ state: "signed-in", tier: "member", username: "Thalia" }),
    });
    const { frame, showView, wrapper } = testFrame();
    render(
      <TooltipProvider>
        <SidebarProvider>
          <SidebarNavPanel view="check" />
        </SidebarProvider>
      </TooltipProvider>,
      { wrapper },
    );
    expect(lockedItems()).toEqual([]);
    screen.getByText("Checking account…");

    await act(() => frame.load("/games/_retail_", false));
    expect(lockedItems()).toEqual(["Recruit Scout", "Marshal 14"]);
    screen.getByText("Member access");
    expect(within(screen.getByText("Packages").closest("li")!).getByText("2")).toHaveAttribute(
      "data-slot",
      "sidebar-menu-badge",
    );

    await userEvent.click(screen.getByRole("button", { name: /Packages/ }));
    await userEvent.click(screen.getByTitle("Open Settings · Discord account"));
    expect(showView.mock.calls).toEqual([["packages"], ["settings"]]);
  });
});

describe("server sync line", () => {
  it.each([
    [null, [], "toolkit v0.3.5 · never synced"],
    [null, ["a"], "toolkit v0.3.5 · never synced"],
    ["2026-12-15T20:00:00+00:00", ["a", "b"], "toolkit v0.3.5 · 2 warnings"],
    ["not a date", [], "toolkit v0.3.5 · synced not a date"],
  ])("checked %j with warnings %j reads %j", (checkedAt, warnings, expected) => {
    expect(serverSyncLine(checkedAt, warnings)).toBe(expected);
  });
});
