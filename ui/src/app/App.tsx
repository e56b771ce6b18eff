import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  canUseFeature,
  DEFAULT_FEATURE_GATES,
  isSignedIn,
  requiredTierFor,
  SIGNED_OUT_VIEWER,
  tierLabel,
  viewerDisplayName,
} from "@/app/access";
import { afterNextPaint, endFirstView } from "@/app/firstFrame";
import { batchFailed, scanAndLoad, type ScanOutcome } from "@/app/scanAndLoad";
import { SettingsView } from "@/app/SettingsView";
import { SidebarNav } from "@/app/SidebarNav";
import { StatusLine } from "@/app/StatusLine";
import { firstLine, toServerDataWording } from "@/app/statusText";
import { readFlag, STORAGE_KEYS, writeFlag } from "@/app/storage";
import { ProductTour } from "@/app/tour/ProductTour";
import { TourCompleteDialog } from "@/app/tour/TourCompleteDialog";
import { useTour } from "@/app/tour/useTour";
import { ACCESS_CARDS, BOSS_TOOLS_SIGNED_OUT_SUBTEXT, tourViewOf, type ViewId } from "@/app/views";
import { actionLabel } from "@/kit/labels";
import { ScrollArea } from "@/kit/scroll-area";
import { SidebarInset, SidebarProvider, SidebarTrigger } from "@/kit/sidebar";
import { TooltipProvider } from "@/kit/tooltip";
import { useIsMobile } from "@/kit/use-mobile";
import { useLatest } from "@/kit/use-latest";
import { errorText } from "@/native/bridge";
import { ipcApi, shellApi } from "@/native/ipcApi";
import type { AppUpdateStatus, AuthViewer, CleanupSuggestion, FeatureGates, PackageStatus, PresetsOverview } from "@/native/types";
import { UpdateBanner } from "@/features/app-update/UpdateBanner";
import { AccessGate } from "@/features/auth/AccessGate";
import { SignInBanner } from "@/features/auth/SignInBanner";
import { BossToolsView } from "@/features/bosses/BossToolsView";
import { CoachView } from "@/features/coach/CoachView";
import { ConfigsView } from "@/features/presets/ConfigsView";
import { RaidSignupsView } from "@/features/raid-signups/RaidSignupsView";
import {
  BULK_UPDATE_EXCLUDED_IDS,
  configRows,
  packageRowModel,
  PRESET_SOURCE,
  readinessModel,
  type ReadinessRow,
} from "@/features/readiness/model";
import { PackagesView, type PackageDensity } from "@/features/readiness/PackagesView";
import { RaidCheckView } from "@/features/readiness/RaidCheckView";
import { handoffKey, type ScoutHandoff } from "@/features/scout/handoff";
import { RecruitScoutView } from "@/features/scout/RecruitScoutView";
import type { ScoutSnapshot } from "@/features/scout/types";
import { FirstRunSetup } from "@/features/wow-path/FirstRunSetup";

const UPDATE_CHECK_INTERVAL_MS = 60 * 60 * 1000;
const RECENTLY_FIXED_MS = 1600;
const FOLDER_PICKER_TITLE = "Select World of Warcraft _retail_ Folder";

export function App() {
  const [view, setViewState] = useState<ViewId>("check");
  const [wowPath, setWowPath] = useState("");
  const [toolkitLoaded, setToolkitLoaded] = useState(false);
  const [statuses, setStatuses] = useState<PackageStatus[]>([]);
  const [cleanupSuggestions, setCleanupSuggestions] = useState<CleanupSuggestion[]>([]);
  const [presets, setPresets] = useState<PresetsOverview | null>(null);
  // No text means the line shows the readiness state.
  const [statusText, setStatusTextState] = useState<string | null>("Starting Quillmarrow…");
  const [busy, setBusy] = useState(false);
  const [latestCheckedAt, setLatestCheckedAt] = useState<string | null>(null);
  const [latestWarnings, setLatestWarnings] = useState<string[]>([]);
  const [recentlyFixed, setRecentlyFixed] = useState<string[]>([]);
  const [packageDensity, setPackageDensity] = useState<PackageDensity>("roomy");
  const [expandedPackageId, setExpandedPackageId] = useState<string | null>(null);
  const [updateStatus, setUpdateStatus] = useState<AppUpdateStatus | null>(null);
  const [viewer, setViewer] = useState<AuthViewer>(SIGNED_OUT_VIEWER);
  const [signInBusy, setSignInBusy] = useState(false);
  const [signInError, setSignInError] = useState<string | null>(null);
  const [featureGates, setFeatureGates] = useState<FeatureGates>(DEFAULT_FEATURE_GATES);
  const [dismissedUpdateVersion, setDismissedUpdateVersion] = useState<string | null>(null);
  const [bannerDismissed, setBannerDismissed] = useState(() => readFlag(STORAGE_KEYS.signInBannerDismissed));
  const [firstRunComplete, setFirstRunComplete] = useState(() => readFlag(STORAGE_KEYS.firstRunComplete));
  const [scoutHandoff, setScoutHandoff] = useState<ScoutHandoff | null>(null);
  const tour = useTour();
  const isMobile = useIsMobile();
  const viewportRef = useRef<HTMLDivElement>(null);
  const wowPathRef = useLatest(wowPath);
  const signInBusyRef = useRef(false);

  const viewRef = useLatest(view);
  const setView = useCallback(
    (next: ViewId) => {
      if (next !== viewRef.current) endFirstView();
      setViewState(next);
      viewportRef.current?.scrollTo({ top: 0, left: 0 });
    },
    [viewRef],
  );

  // Counts every change of the line, so an operation can tell whether anything spoke after its busy text.
  // An empty text says nothing either.
  const statusChanges = useRef(0);
  const setStatusText = useCallback((text: string | null) => {
    statusChanges.current += 1;
    setStatusTextState(text || null);
  }, []);

  const packageRows = useMemo(() => statuses.map(packageRowModel), [statuses]);
  const summary = useMemo(() => readinessModel([...packageRows, ...configRows(presets)]), [packageRows, presets]);

  const runBusy = useCallback(
    async (text: string, action: () => Promise<void>) => {
      setBusy(true);
      setStatusText(text);
      const busyTextShown = statusChanges.current;
      try {
        await action();
        // A quiet operation leaves no busy text behind that reads as still working.
        if (statusChanges.current === busyTextShown) setStatusText(null);
      } catch (error) {
        setStatusText(toServerDataWording(errorText(error)));
      } finally {
        setBusy(false);
      }
    },
    [setStatusText],
  );

  // Sign-in, sign-out and role refreshes say who the viewer is now. A viewer read that was asked
  // before one of them answered is older news, even when it answers later, and is not stored.
  const viewerChanges = useRef(0);
  const setChangedViewer = useCallback((next: AuthViewer) => {
    viewerChanges.current += 1;
    setViewer(next);
  }, []);

  const refreshViewer = useCallback(async () => {
    const changesBefore = viewerChanges.current;
    let next: AuthViewer;
    try {
      next = await ipcApi.authViewer();
    } catch {
      next = SIGNED_OUT_VIEWER;
    }
    if (viewerChanges.current === changesBefore) setViewer(next);
    return next;
  }, []);

  const applyScan = useCallback(
    (outcome: ScanOutcome) => {
      setStatuses(outcome.statuses);
      setCleanupSuggestions(outcome.cleanupSuggestions);
      setLatestWarnings(outcome.latestWarnings);
      setLatestCheckedAt(outcome.latestCheckedAt);
      setToolkitLoaded(outcome.toolkitLoaded);
      setFeatureGates(outcome.featureGates);
      setPresets(outcome.presets);
      if (outcome.wowPath !== undefined) setWowPath(outcome.wowPath);
      if (outcome.statusText !== undefined) setStatusText(outcome.statusText);
    },
    [setStatusText],
  );

  const load = useCallback(
    async (folder: string = wowPathRef.current, announce = true) => {
      const outcome = await scanAndLoad(ipcApi, folder, announce);
      applyScan(outcome);
      void refreshViewer();
    },
    [applyScan, refreshViewer, wowPathRef],
  );

  const checkForUpdate = useCallback(async () => {
    try {
      setUpdateStatus(await ipcApi.checkAppUpdate());
    } catch {
      // The previous status stays.
    }
  }, []);

  // Start-up, once, after the first frame: the shell's answers never hold back the first view.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    afterNextPaint(
      () =>
        void runBusy("Connecting to server data…", async () => {
          let folder: string | null;
          try {
            folder = await ipcApi.resolveWowPath();
          } catch {
            folder = null;
          }
          await refreshViewer();
          setWowPath(folder ?? "");
          await load(folder ?? "", false);
        }),
    );
  }, [runBusy, refreshViewer, load]);

  useEffect(() => {
    const cancelFirst = afterNextPaint(() => void checkForUpdate());
    const timer = window.setInterval(() => void checkForUpdate(), UPDATE_CHECK_INTERVAL_MS);
    return () => {
      cancelFirst();
      window.clearInterval(timer);
    };
  }, [checkForUpdate]);

  // The tour starts once the first-run setup is done, unless it was finished before.
  const { tourOpen, completeOpen, startTour } = tour;
  useEffect(() => {
    if (firstRunComplete && !tourOpen && !completeOpen && !readFlag(STORAGE_KEYS.tourComplete)) startTour();
  }, [firstRunComplete, tourOpen, completeOpen, startTour]);

  const markRecentlyFixed = useCallback((id: string) => {
    setRecentlyFixed((current) => (current.includes(id) ? current : [...current, id]));
    window.setTimeout(() => setRecentlyFixed((current) => current.filter((other) => other !== id)), RECENTLY_FIXED_MS);
  }, []);

  const handleRowAction = useCallback(
    async (row: ReadinessRow): Promise<void> => {
      if (row.source === PRESET_SOURCE) {
        setView("presets");
        setStatusText(`Review ${row.name} in Configs.`);
        return;
      }
      if (row.canInstall && ["Missing", "Optional Missing", "Update Required"].includes(row.status)) {
        const label = actionLabel(row.kind, row.status === "Update Required" ? "update" : "install");
        return runBusy(`${label} ${row.name}…`, async () => {
          const result = await ipcApi.installPackage(row.id, wowPathRef.current);
          setStatusText(result.message);
          await load(undefined, false);
          markRecentlyFixed(row.id);
        });
      }
      return ipcApi
        .openPackageSource(row.id)
        .then(() => setStatusText(`Opened source for ${row.name}.`))
        .catch((error: unknown) => setStatusText(toServerDataWording(errorText(error))));
    },
    [load, markRecentlyFixed, runBusy, setStatusText, setView, wowPathRef],
  );

  const keepSuggestion = useCallback(
    (suggestion: CleanupSuggestion) => {
      const name = suggestion.item.name || suggestion.item.id;
      void runBusy(`Keeping ${name}…`, async () => {
        const notice = await ipcApi.keepRetiredItem(suggestion.item.kind, suggestion.item.id, suggestion.fingerprint);
        setCleanupSuggestions((current) => current.filter((other) => other.fingerprint !== suggestion.fingerprint));
        setStatusText(`${name} kept. It is no longer required.${notice ? ` ${notice}` : ""}`);
      });
    },
    [runBusy, setStatusText],
  );

  const removeSuggestion = useCallback(
    (suggestion: CleanupSuggestion) => {
      const name = suggestion.item.name || suggestion.item.id;
      void runBusy(`Removing ${name}…`, async () => {
        const result = await ipcApi.removeRetiredItem(suggestion.item.id, wowPathRef.current);
        setStatusText(result.message);
        if (result.success) await load(undefined, false);
      });
    },
    [load, runBusy, setStatusText, wowPathRef],
  );

  const updateAll = useCallback(() => {
    const rows = summary.bulkInstallable;
    if (rows.length === 0) return;
    const n = rows.length;
    void runBusy(`Updating ${n} items…`, async () => {
      const result = await ipcApi.installWhere("fix-everything", wowPathRef.current, BULK_UPDATE_EXCLUDED_IDS);
      if (!batchFailed(result)) rows.forEach((row) => markRecentlyFixed(row.id));
      await load(undefined, false);
      setStatusText(result.message || (n === 1 ? `Updated ${n} item.` : `Updated ${n} items.`));
    });
  }, [load, markRecentlyFixed, runBusy, setStatusText, summary.bulkInstallable, wowPathRef]);

  const signIn = useCallback(async () => {
    if (signInBusyRef.current) return;
    signInBusyRef.current = true;
    setSignInBusy(true);
    setSignInError(null);
    setStatusText("Opening Discord sign-in… complete it in your browser, or click Cancel.");
    try {
      const next = await ipcApi.authSignInDiscord();
      setChangedViewer(next);
      await load(undefined, false);
      setStatusText(`Signed in as ${viewerDisplayName(next)}.`);
    } catch (error) {
      const text = errorText(error);
      if (text === "Sign-in cancelled.") {
        setStatusText("Discord sign-in cancelled.");
      } else {
        setSignInError(text);
        setStatusText(firstLine(text));
      }
    } finally {
      signInBusyRef.current = false;
      setSignInBusy(false);
    }
  }, [load, setChangedViewer, setStatusText]);

  const cancelSignIn = useCallback(() => {
    if (!signInBusyRef.current) return;
    ipcApi.authCancelSignIn().catch(() => {});
  }, []);

  const refreshRoles = useCallback(
    () =>
      runBusy("Refreshing Discord roles…", async () => {
        const next = await ipcApi.authRefreshRoles();
        setChangedViewer(next);
        await load(undefined, false);
        setStatusText(`Discord roles refreshed. Current tier: ${tierLabel(next.tier)}.`);
      }),
    [load, runBusy, setChangedViewer, setStatusText],
  );

  const signOut = useCallback(() => {
    void runBusy("Signing out…", async () => {
      const next = await ipcApi.authLogout();
      setChangedViewer(next);
      await load(undefined, false);
      setStatusText("Signed out. Guild tools are back to pug access.");
    });
  }, [load, runBusy, setChangedViewer, setStatusText]);

  const sync = useCallback(() => {
    void runBusy("Syncing server data…", async () => {
      await load(undefined, false);
      await checkForUpdate();
    });
  }, [checkForUpdate, load, runBusy]);

  const browse = useCallback(async (): Promise<string | null> => {
    const picked = await shellApi.openDialog({ directory: true, multiple: false, title: FOLDER_PICKER_TITLE });
    const path = Array.isArray(picked) ? (picked[0] ?? null) : picked;
    if (!path) return null;
    const folder = (await ipcApi.normalizeWowPath(path)) ?? path;
    setWowPath(folder);
    setStatusText("WoW folder selected.");
    return folder;
  }, [setStatusText]);

  const completeFirstRun = useCallback(() => {
    endFirstView();
    writeFlag(STORAGE_KEYS.firstRunComplete, true);
    setFirstRunComplete(true);
    void runBusy("Syncing server data…", () => load(undefined, false));
  }, [load, runBusy]);

  const replaySetup = useCallback(() => {
    writeFlag(STORAGE_KEYS.firstRunComplete, false);
    setFirstRunComplete(false);
  }, []);

  const replayTour = useCallback(() => {
    writeFlag(STORAGE_KEYS.tourComplete, false);
    startTour();
  }, [startTour]);

  const launchScout = useCallback(
    (snapshot: ScoutSnapshot, sessionId: string) => {
      if (!canUseFeature(viewer, featureGates, "recruit-tools")) {
        setStatusText("Recruit Scout requires Officer tier.");
        return;
      }
      setScoutHandoff({ key: handoffKey(sessionId), snapshot });
      setView("scout");
      setStatusText("Opening Recruit Scout for selected raid signups…");
    },
    [viewer, featureGates, setView, setStatusText],
  );
  const consumeScoutHandoff = useCallback(() => setScoutHandoff(null), []);

  const dismissBanner = useCallback(() => {
    writeFlag(STORAGE_KEYS.signInBannerDismissed, true);
    setBannerDismissed(true);
  }, []);

  if (!firstRunComplete) {
    return (
      <TooltipProvider>
        <FirstRunSetup wowPath={wowPath} onWowPathChange={setWowPath} onBrowse={browse} onComplete={completeFirstRun} />
      </TooltipProvider>
    );
  }

  const signInControls = { signInBusy, signInError, onSignIn: signIn, onCancelSignIn: cancelSignIn, onRefreshRoles: refreshRoles };
  const gate = (key: "recruit-tools" | "boss-tools" | "raid-coach", content: React.ReactNode) => {
    if (canUseFeature(viewer, featureGates, key)) return content;
    const card = ACCESS_CARDS[key]!;
    const subText = key === "boss-tools" && !isSignedIn(viewer) ? BOSS_TOOLS_SIGNED_OUT_SUBTEXT : undefined;
    return <AccessGate viewer={viewer} requiredTier={requiredTierFor(featureGates, key)} {...card} subText={subText} {...signInControls} />;
  };
  const coachAllowed = canUseFeature(viewer, featureGates, "raid-coach");
  const latestRelease = updateStatus?.updateAvailable ? updateStatus.latest : undefined;
  const showUpdateBanner = latestRelease !== undefined && latestRelease.version !== dismissedUpdateVersion;

  return (
    <TooltipProvider delayDuration={0}>
      <SidebarProvider defaultOpen style={{ "--sidebar-width": "220px" } as React.CSSProperties}>
        <SidebarNav
          view={view}
          onViewChange={setView}
          attentionCount={summary.requiredAttention.length}
          viewer={viewer}
          featureGates={featureGates}
        />
        <SidebarInset className="qmw-workspace">
          {isMobile && (
            <div className="qmw-mobile-bar">
              <SidebarTrigger />
              <span className="h3">Quillmarrow</span>
            </div>
          )}
          {viewer.state === "signed-out" && !bannerDismissed && (
            <SignInBanner
              signInBusy={signInBusy}
              signInError={signInError}
              onSignIn={() => void signIn()}
              onCancel={cancelSignIn}
              onDismiss={dismissBanner}
            />
          )}
          {showUpdateBanner && (
            <UpdateBanner
              version={latestRelease.version}
              onOpen={() => setView("settings")}
              onDismiss={() => setDismissedUpdateVersion(latestRelease.version)}
            />
          )}
          <ScrollArea className="qmw-scroll" viewportRef={viewportRef}>
            <div className="qmw-view" data-view={view}>
              {view === "check" && (
                <RaidCheckView
                  summary={summary}
                  busy={busy}
                  onRowAction={handleRowAction}
                  toolkitLoaded={toolkitLoaded}
                  latestCheckedAt={latestCheckedAt}
                  wowPath={wowPath}
                  onScan={() => void runBusy("Syncing and scanning…", () => load())}
                  onUpdateAll={updateAll}
                  onOpenSettings={() => setView("settings")}
                  recentlyFixed={recentlyFixed}
                  cleanupSuggestions={cleanupSuggestions}
                  onKeep={keepSuggestion}
                  onRemove={removeSuggestion}
                />
              )}
              {view === "packages" && (
                <PackagesView
                  rows={packageRows}
                  density={packageDensity}
                  onDensityChange={setPackageDensity}
                  expandedId={expandedPackageId}
                  onExpandedChange={setExpandedPackageId}
                  busy={busy}
                  onRowAction={handleRowAction}
                  recentlyFixed={recentlyFixed}
                  cleanupSuggestions={cleanupSuggestions}
                  onKeep={keepSuggestion}
                  onRemove={removeSuggestion}
                />
              )}
              {view === "scout" &&
                gate(
                  "recruit-tools",
                  <RecruitScoutView setStatus={setStatusText} handoff={scoutHandoff} onHandoffConsumed={consumeScoutHandoff} />,
                )}
              {view === "presets" && <ConfigsView retailPath={wowPath} setStatus={setStatusText} onOverview={setPresets} />}
              {view === "raid-signups" && (
                <RaidSignupsView
                  setStatus={setStatusText}
                  canScout={canUseFeature(viewer, featureGates, "recruit-tools")}
                  onLaunchScout={launchScout}
                />
              )}
              {view === "bosses" && gate("boss-tools", <BossToolsView />)}
              {coachAllowed ? (
                <div hidden={view !== "coach"}>
                  <CoachView setStatus={setStatusText} />
                </div>
              ) : (
                view === "coach" && gate("raid-coach", null)
              )}
              {view === "settings" && (
                <SettingsView
                  wowPath={wowPath}
                  onWowPathChange={setWowPath}
                  onBrowse={browse}
                  onSync={sync}
                  toolkitLoaded={toolkitLoaded}
                  latestCheckedAt={latestCheckedAt}
                  latestWarnings={latestWarnings}
                  statusCount={statuses.length}
                  viewer={viewer}
                  onSignOut={signOut}
                  setStatus={setStatusText}
                  onReplaySetup={replaySetup}
                  onReplayTour={replayTour}
                  {...signInControls}
                />
              )}
            </div>
          </ScrollArea>
          <StatusLine
            statusText={statusText}
            busy={busy}
            view={view}
            readiness={summary.state}
            wowPath={wowPath}
            warningCount={latestWarnings.length}
          />
        </SidebarInset>
      </SidebarProvider>
      <ProductTour
        open={tour.tourOpen}
        stepIndex={tour.stepIndex}
        view={tourViewOf(view)}
        onViewChange={setView}
        advance={tour.advance}
        skip={tour.skip}
      />
      <TourCompleteDialog
        open={tour.completeOpen}
        onDone={() => {
          tour.dismissComplete();
          setView("check");
        }}
      />
    </TooltipProvider>
  );
}
