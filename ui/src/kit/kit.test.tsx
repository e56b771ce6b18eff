import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { Dialog, DialogContent, DialogDescription, DialogTitle } from "@/kit/dialog";
import { actionLabel, kindOf, shortStatusLabel, statusKindOf } from "@/kit/labels";
import { PackageActionButton } from "@/kit/package-action-button";
import { Progress } from "@/kit/progress";
import { safeExternalUrl } from "@/kit/safe-link";
import { StatusBadge } from "@/kit/status";
import { SidebarMenu, SidebarMenuButton, SidebarMenuItem, SidebarProvider } from "@/kit/sidebar";
import { TooltipProvider } from "@/kit/tooltip";
import { TruncatedText } from "@/kit/truncated-text";
import { cn } from "@/kit/cn";
import { ExternalLink } from "@/kit/external-link";
import { fireEvent } from "@testing-library/react";
import { installBridge } from "@tests/standInBridge";

describe("label functions", () => {
  it.each([
    ["Profile", "config"],
    ["config", "config"],
    ["import", "asset"],
    ["ASSET", "asset"],
    ["icons", "addon"],
    ["", "addon"],
    [undefined, "addon"],
  ])("kindOf(%j) is %s", (kind, expected) => {
    expect(kindOf(kind)).toBe(expected);
  });

  it.each([
    ["asset", "install", "Import"],
    ["asset", "update", "Re-import"],
    ["profile", "install", "Apply"],
    ["config", "update", "Update"],
    ["addon", "install", "Install"],
    ["whatever", "update", "Update"],
  ] as const)("actionLabel(%s, %s) is %s", (kind, action, expected) => {
    expect(actionLabel(kind, action)).toBe(expected);
  });

  it.each([
    ["Ready", "ready", "Ready"],
    ["Update Required", "update", "Update"],
    ["Missing", "missing", "Missing"],
    ["Optional Missing", "optional", "Optional"],
    ["Install externally", "external", "Manual"],
    ["Needs attention", "idle", "Needs attention"],
  ])("status %j is kind %s, short %j", (status, kind, short) => {
    expect(statusKindOf(status)).toBe(kind);
    expect(shortStatusLabel(status)).toBe(short);
  });
});

describe("kit widgets", () => {
  it("shows a kind's default text in a status badge without text", () => {
    render(<StatusBadge kind={statusKindOf("Needs attention")} />);
    const badge = screen.getByText("Idle");
    expect(badge).toHaveClass("qmw-status-badge", "qmw-status-idle");
    expect(badge).toHaveAttribute("data-variant", "outline");
  });

  it("moves the progress indicator left by the missing share", () => {
    const { container, rerender } = render(<Progress value={30} />);
    const indicator = () => container.querySelector('[data-slot="progress-indicator"]') as HTMLElement;
    expect(indicator().style.transform).toBe("translateX(-70%)");
    rerender(<Progress />);
    expect(indicator().style.transform).toBe("translateX(-100%)");
  });

  it("opens external packages and blocks clicks while installing", () => {
    const { rerender } = render(
      <PackageActionButton target="Deadly Boss Mods" kind="asset" action="update" external />,
    );
    expect(screen.getByRole("button")).toHaveTextContent("Open");
    expect(screen.getByRole("button")).toHaveAttribute("data-variant", "outline");
    rerender(<PackageActionButton target="Deadly Boss Mods" kind="asset" action="update" installing />);
    expect(screen.getByRole("button")).toHaveTextContent("...");
    expect(screen.getByRole("button")).toBeDisabled();
    rerender(<PackageActionButton target="Deadly Boss Mods" kind="asset" action="update" />);
    expect(screen.getByRole("button")).toHaveTextContent("Re-import");
  });

  it("names the package after the visible label", () => {
    const { rerender } = render(<PackageActionButton target="Deadly Boss Mods" kind="addon" action="install" />);
    expect(screen.getByRole("button")).toHaveAccessibleName("Install Deadly Boss Mods");
    rerender(<PackageActionButton target="Deadly Boss Mods" action="install" external />);
    expect(screen.getByRole("button")).toHaveAccessibleName("Open Deadly Boss Mods");
  });

  it("lets a later utility replace a conflicting one", () => {
    expect(cn("px-2 h-8", "px-4")).toBe("h-8 px-4");
  });
});

describe("safeExternalUrl", () => {
  it.each([
    ["https://raider.io/characters/eu/x", "https://raider.io/characters/eu/x"],
    [" http://example.com ", "http://example.com/"],
    ["javascript:alert(1)", null],
    ["file:///etc/passwd", null],
    ["mailto:a@b.c", null],
    ["data:text/html,<script>", null],
    ["not a url", null],
    [42, null],
  ])("%j opens as %j", (value, expected) => {
    expect(safeExternalUrl(value)).toBe(expected);
  });
});

describe("ExternalLink", () => {
  afterEach(() => {
    delete window.quillmarrow;
  });

  it("opens http links through the system opener and leaves other schemes as text", () => {
    const { calls } = installBridge({ "plugin:opener|open_url": () => null });
    render(
      <>
        <ExternalLink href="https://www.warcraftlogs.com/reports/abc">report</ExternalLink>
        <ExternalLink href="javascript:alert(1)">script</ExternalLink>
      </>,
    );
    fireEvent.click(screen.getByRole("link", { name: "report" }));
    expect(calls).toEqual([
      { name: "plugin:opener|open_url", args: { url: "https://www.warcraftlogs.com/reports/abc" } },
    ]);
    expect(screen.queryByRole("link", { name: "script" })).toBeNull();
    screen.getByText("script");
  });
});

describe("TruncatedText", () => {
  // jsdom lays nothing out: the text's box is told how wide its text runs and how wide it is.
  function withWidths(scrollWidth: number, clientWidth: number) {
    const scroll = vi.spyOn(HTMLElement.prototype, "scrollWidth", "get").mockReturnValue(scrollWidth);
    const client = vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(clientWidth);
    return () => {
      scroll.mockRestore();
      client.mockRestore();
    };
  }

  it("takes focus once cut and shows the whole text on focus, until Escape", async () => {
    const restore = withWidths(400, 120);
    const text = "Raid Frames Extended: Cooldown Tracker, Interrupt Rotation and Dispel Assistant";
    render(<TruncatedText text={text} />);
    const shown = screen.getByText(text, { selector: "[data-slot=truncated-text]" });
    expect(shown).toHaveAttribute("tabindex", "0");
    expect(shown).toHaveAttribute("data-truncated", "true");
    act(() => shown.focus());
    expect(await screen.findByRole("tooltip")).toHaveTextContent(text);
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("tooltip")).toBeNull());
    restore();
  });

  it("is plain text while it fits", () => {
    const restore = withWidths(100, 120);
    render(<TruncatedText text="BigWigs" />);
    const shown = screen.getByText("BigWigs");
    expect(shown).not.toHaveAttribute("tabindex");
    expect(shown).not.toHaveAttribute("data-truncated");
    restore();
  });
});

describe("SidebarMenuButton", () => {
  // The buttons are drawn anew when the sidebar folds, as only the icon strip gives them tooltips.
  it("keeps focus on the same button as Ctrl+B folds and unfolds the sidebar; its tooltip only on the strip", async () => {
    render(
      <TooltipProvider>
        <SidebarProvider>
          <SidebarMenu>
            {["Raid Check", "Packages", "Settings"].map((label) => (
              <SidebarMenuItem key={label}>
                <SidebarMenuButton tooltip={`Open ${label}`}>{label}</SidebarMenuButton>
              </SidebarMenuItem>
            ))}
          </SidebarMenu>
        </SidebarProvider>
      </TooltipProvider>,
    );
    const focusedButton = () => document.querySelector("[data-slot=sidebar-wrapper] button:focus");
    act(() => screen.getByRole("button", { name: "Packages" }).focus());
    for (const state of ["collapsed", "expanded", "collapsed"]) {
      await userEvent.keyboard("{Control>}b{/Control}");
      expect(focusedButton()).toHaveTextContent("Packages");
      // The fold moved the focus, not the player: no tooltip opens for it.
      expect(screen.queryByRole("tooltip")).toBeNull();
      // The player's own focus does: a tooltip on the strip, none on the wide sidebar.
      await userEvent.tab();
      if (state === "expanded") expect(screen.queryByRole("tooltip")).toBeNull();
      else expect(await screen.findByRole("tooltip")).toHaveTextContent("Open Settings");
      await userEvent.tab({ shift: true });
      expect(focusedButton()).toHaveTextContent("Packages");
    }
  });
});

describe("dialogs opened from state", () => {
  function OpenedFromState({ withOpener = true }: { withOpener?: boolean }) {
    const [open, setOpen] = useState(false);
    return (
      <main tabIndex={-1}>
        {withOpener && <button onClick={() => setOpen(true)}>Paste manually</button>}
        {!withOpener && <button onClick={() => setOpen(true)}>Open once</button>}
        <Dialog open={open} onOpenChange={setOpen}>
          <DialogContent>
            <DialogTitle>Import snapshot</DialogTitle>
            <DialogDescription>Paste the string.</DialogDescription>
            <input aria-label="Snapshot text" />
          </DialogContent>
        </Dialog>
      </main>
    );
  }

  it("take focus in and give it back to the button that opened them", async () => {
    render(<OpenedFromState />);
    const opener = screen.getByRole("button", { name: "Paste manually" });
    opener.focus();
    await userEvent.keyboard("{Enter}");
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Snapshot text" })));
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(opener));
  });

  it("give focus to the main region when the opener has gone", async () => {
    render(<OpenedFromState withOpener={false} />);
    const opener = screen.getByRole("button", { name: "Open once" });
    opener.focus();
    await userEvent.keyboard("{Enter}");
    await screen.findByRole("dialog");
    opener.remove();
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("main")));
  });
});
