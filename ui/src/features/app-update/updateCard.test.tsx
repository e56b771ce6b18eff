import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { TooltipProvider } from "@/kit/tooltip";
import { UpdateCard } from "@/features/app-update/UpdateCard";
import { UpdateBanner } from "@/features/app-update/UpdateBanner";
import { formatBytes } from "@/features/app-update/format";
import { cardHead, phaseAfterProgress, progressLine } from "@/features/app-update/cardModel";
import type { AppUpdate } from "@/features/app-update/useAppUpdate";
import type { AppUpdateProgressPhase } from "@/native/records";
import { release, stagedUpdate, updateProgress as progress, updateStatus as statusOf } from "@tests/fixtures/appUpdate";

// The card as its hook gives it, from an offered update not yet downloaded; its handlers record
// their calls and stay the same across a rerender with other values.
function showCard(values: Partial<AppUpdate> = {}) {
  const handlers = { check: vi.fn(), download: vi.fn(), install: vi.fn(), discard: vi.fn() };
  const card = (more: Partial<AppUpdate>) => (
    <TooltipProvider>
      <UpdateCard
        appVersion="0.3.5"
        update={{
          status: statusOf(),
          phase: "ready-to-download",
          progress: null,
          staged: null,
          error: null,
          ...handlers,
          ...more,
        }}
      />
    </TooltipProvider>
  );
  const view = render(card(values));
  return { ...handlers, rerender: (more: Partial<AppUpdate>) => view.rerender(card(more)) };
}

describe("app update card", () => {
  it("offers the update, shows the download's progress, then the staged version to install", async () => {
    const { download, install, rerender } = showCard();
    expect(screen.getByText("Quillmarrow 0.3.6 is available")).toBeInTheDocument();
    expect(screen.getByText("current v0.3.5 → v0.3.6 · Published 1h ago · 50 MB")).toBeInTheDocument();
    expect(screen.getByText("Installer link")).toHaveAttribute("href", release().url);
    expect(screen.getByText("Release notes")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Download update" }));
    expect(download).toHaveBeenCalledTimes(1);

    rerender({ phase: "downloading" });
    expect(screen.getByText("Preparing… · —")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Download update" })).toBeDisabled();
    rerender({
      phase: "downloading",
      progress: progress("downloading", { downloadedBytes: 1536, totalBytes: 10_240, percent: 15 }),
    });
    expect(screen.getByText("Downloading… · 1.5 KB / 10 KB")).toBeInTheDocument();
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "15");
    rerender({
      phase: "verifying",
      progress: progress("verifying", { downloadedBytes: 10_240, totalBytes: 10_240, percent: 100 }),
    });
    expect(screen.getByText("Verifying signature… · 10 KB / 10 KB")).toBeInTheDocument();

    rerender({ phase: "staged", staged: stagedUpdate, progress: progress("staged") });
    expect(screen.getByText("Staged 0.3.6")).toBeInTheDocument();
    expect(screen.queryByTestId("app-update-progress")).not.toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Install & restart" }));
    expect(install).toHaveBeenCalledWith(stagedUpdate);

    rerender({ phase: "installing", staged: stagedUpdate });
    expect(screen.getByRole("button", { name: "Install & restart" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Discard" })).toBeDisabled();
  });

  it("shows a bar without a figure while the total is unknown, and fills it to at most 100", () => {
    const { rerender } = showCard({
      phase: "downloading",
      progress: progress("downloading", { downloadedBytes: 4096 }),
    });
    expect(screen.getByText("Downloading… · 4.0 KB")).toBeInTheDocument();
    expect(screen.getByRole("progressbar")).not.toHaveAttribute("aria-valuenow");
    rerender({
      phase: "downloading",
      progress: progress("downloading", { downloadedBytes: 8192, totalBytes: 4096, percent: 200 }),
    });
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "100");
  });

  it("shows a failed command's text with the buttons usable, and discards the staged version", async () => {
    const { discard, rerender } = showCard({
      phase: "error",
      error: "Installer sha256 mismatch. Expected aa, computed bb",
    });
    expect(screen.getByText("Installer sha256 mismatch. Expected aa, computed bb")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Download update" })).toBeEnabled();

    rerender({ phase: "staged", staged: stagedUpdate });
    await userEvent.click(screen.getByRole("button", { name: "Discard" }));
    expect(discard).toHaveBeenCalledTimes(1);
    rerender({});
    expect(screen.getByRole("button", { name: "Download update" })).toBeEnabled();
  });

  it("checks on request, and not while a check runs", async () => {
    const { check, rerender } = showCard({ status: null, phase: "idle" });
    expect(screen.getByText("current v0.3.5 · No answer from the release feed yet.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Check" }));
    expect(check).toHaveBeenCalledTimes(1);
    rerender({ status: null, phase: "checking" });
    expect(screen.getByRole("button", { name: "LoadingCheck" })).toBeDisabled();
  });

  it("shows the service's warnings in the card, and a check that failed never as up to date", () => {
    const warning = "Unable to reach the Quillmarrow update service: HTTP status client error (404 Not Found)";
    const { rerender } = showCard({
      status: statusOf({ latest: undefined, updateAvailable: false, warnings: [warning, "second"] }),
      phase: "idle",
    });
    expect(screen.getByText(`${warning} · second`)).toBeInTheDocument();
    expect(screen.getByText("Could not check for updates")).toBeInTheDocument();
    expect(screen.queryByText(/up to date|latest version/)).toBeNull();
    // The command itself failing, before any status came.
    rerender({ status: null, phase: "error", error: "command check_app_update not found" });
    expect(screen.getByText("Could not check for updates")).toBeInTheDocument();
    expect(screen.queryByText(/up to date|latest version/)).toBeNull();
    rerender({ status: statusOf({ updateAvailable: false }), phase: "idle", error: null });
    expect(screen.getByText("Quillmarrow is up to date")).toBeInTheDocument();
    expect(screen.getByText("You're on the latest version.")).toBeInTheDocument();
  });
});

describe("card head", () => {
  it.each([
    [
      "offered without a publication time",
      statusOf({ latest: release({ publishedAt: "" }) }),
      "update",
      "Update",
      "Quillmarrow 0.3.6 is available",
      "current v0.3.5 → v0.3.6 · A new release is ready to download.",
    ],
    [
      "unsupported",
      statusOf({ supported: false, updateAvailable: false }),
      "idle",
      "Unavailable",
      "Automatic updates not available on this platform",
      "current v0.3.5 · Automatic installer delivery is currently Windows-only.",
    ],
    [
      "up to date",
      statusOf({ updateAvailable: false }),
      "ready",
      "Ready",
      "Quillmarrow is up to date",
      "current v0.3.5 · Last checked just now",
    ],
    [
      "a check that reached no verdict",
      statusOf({
        latest: undefined,
        updateAvailable: false,
        warnings: ["Unable to reach the Quillmarrow update service"],
      }),
      "idle",
      "Not checked",
      "Could not check for updates",
      "current v0.3.5 · Tried just now",
    ],
    [
      "not checked yet",
      null,
      "idle",
      "Checking",
      "Checking for updates…",
      "current v0.3.5 · No answer from the release feed yet.",
    ],
  ] as const)("%s", (_, status, badgeKind, badgeText, headline, subLine) => {
    expect(cardHead(status, "idle", "0.3.5")).toEqual({ badgeKind, badgeText, headline, subLine });
  });

  it("moves the phase by progress events, never out of installing", () => {
    expect(phaseAfterProgress("ready-to-download", "connecting")).toBe("downloading");
    expect(phaseAfterProgress("downloading", "verifying")).toBe("verifying");
    expect(phaseAfterProgress("downloading", "cached")).toBe("staged");
    expect(phaseAfterProgress("installing", "staged")).toBe("installing");
    // Phases no download sends: the card stays, and the line shows the word as it is.
    expect(phaseAfterProgress("error", "other" as AppUpdateProgressPhase)).toBe("error");
    expect(progressLine(progress("unpacking" as AppUpdateProgressPhase, { downloadedBytes: 10 }))).toBe(
      "unpacking · 10 B",
    );
  });

  it.each([
    [undefined, "—"],
    [0, "—"],
    [-5, "—"],
    [1023, "1023 B"],
    [1536, "1.5 KB"],
    [10_240, "10 KB"],
    [52_428_800, "50 MB"],
    [1_073_741_824, "1.0 GB"],
    [5 * 1024 ** 4, "5120 GB"],
  ])("formats %s bytes as %s", (value, text) => {
    expect(formatBytes(value)).toBe(text);
  });
});

describe("update banner", () => {
  it("names the version and offers the update view and a dismissal", async () => {
    const onOpen = vi.fn();
    const onDismiss = vi.fn();
    render(<UpdateBanner version="0.3.6" onOpen={onOpen} onDismiss={onDismiss} />);
    expect(screen.getByRole("status")).toHaveTextContent("Quillmarrow v0.3.6 is available.");
    await userEvent.click(screen.getByRole("button", { name: "View update" }));
    await userEvent.click(screen.getByRole("button", { name: "Dismiss update notice" }));
    expect(onOpen).toHaveBeenCalledOnce();
    expect(onDismiss).toHaveBeenCalledOnce();
  });
});
