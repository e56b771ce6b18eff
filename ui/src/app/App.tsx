import { lazy, Suspense, useState } from "react";
import { canUseFeature, isSignedIn, requiredTierFor } from "@/shared/access";
import { createFrameStore } from "@/shared/frameStore";
import { FrameStoreContext, useReadViewer, useStatusLine, useViewer } from "@/shared/useFrame";
import { frameSources } from "@/app/frameSources";
import { SettingsView } from "@/app/SettingsView";
import { SidebarNav } from "@/app/SidebarNav";
import { SkipLink, VIEW_REGION_ID } from "@/app/SkipLink";
import { StatusLine } from "@/app/StatusLine";
import { ProductTour } from "@/app/tour/ProductTour";
import { TourCompleteDialog } from "@/app/tour/TourCompleteDialog";
import { useTour } from "@/app/tour/useTour";
import { useTourAfterFirstRun } from "@/app/tour/useTourAfterFirstRun";
import { useFocusKeeper } from "@/app/useFocusKeeper";
import { useStartup } from "@/app/useStartup";
import { useView } from "@/app/useView";
import { tourViewOf } from "@/app/views";
import { ScrollArea } from "@/kit/scroll-area";
import { SidebarInset, SidebarProvider, SidebarTrigger } from "@/kit/sidebar";
import { TooltipProvider } from "@/kit/tooltip";
import { useIsMobile } from "@/kit/use-mobile";
import { UpdateBanner } from "@/features/app-update/UpdateBanner";
import { useAppUpdateCheck } from "@/features/app-update/useAppUpdateCheck";
import { AccessGate } from "@/features/auth/AccessGate";
import { ACCESS_CARDS, BOSS_TOOLS_SIGNED_OUT_SUBTEXT } from "@/features/auth/accessCards";
import { SignInBanner } from "@/features/auth/SignInBanner";
import { useSignIn } from "@/features/auth/useSignIn";
import { useSignInBannerDismissal } from "@/features/auth/useSignInBannerDismissal";
import { BossToolsView } from "@/features/bosses/BossToolsView";
import { ConfigsView } from "@/features/presets/ConfigsView";
import { RaidSignupsView } from "@/features/raid-signups/RaidSignupsView";
import { PackagesView } from "@/features/readiness/PackagesView";
import { RaidCheckView } from "@/features/readiness/RaidCheckView";
import { usePackageListLayout } from "@/features/readiness/usePackageListLayout";
import { useReadinessActions } from "@/features/readiness/useReadinessActions";
import { useScan } from "@/features/readiness/useScan";
import { RecruitScoutView } from "@/features/scout/RecruitScoutView";
import { useScoutHandoff } from "@/shared/useScoutHandoff";
import { FirstRunSetupPanel } from "@/features/wow-path/FirstRunSetupPanel";
import { useFirstRun } from "@/features/wow-path/useFirstRun";

// The coach's modules (its frame catalogue and their schemas) are evaluated only once the viewer may
// use it, so the first view does not wait for them.
const CoachView = lazy(() => import("@/features/coach/CoachView").then((module) => ({ default: module.CoachView })));

// The page's frame: one store of what the features share, the first-run setup until it is done,
// then the navigation, the banners, the view on show behind its gate, the status line and the tour.
export function App() {
  const [frame] = useState(() => createFrameStore(frameSources));
  return (
    <FrameStoreContext.Provider value={frame}>
      <Frame />
    </FrameStoreContext.Provider>
  );
}

function Frame() {
  const isMobile = useIsMobile();
  useFocusKeeper();
  const { view, setView, viewportRef } = useView();
  const tour = useTour(view, setView);
  const { busy } = useStatusLine();
  const viewer = useViewer();
  const readViewer = useReadViewer();
  const scan = useScan();
  const { summary, featureGates } = scan;
  // Ahead of the update check, so the shell is asked for the start-up first.
  useStartup();
  const { checkForUpdate, updateBannerVersion, dismissUpdateBanner } = useAppUpdateCheck();
  const { firstRunComplete, completeFirstRun, replaySetup } = useFirstRun();
  const replayTour = useTourAfterFirstRun(tour, firstRunComplete);
  // Both kept while the page lives, so the list looks the same and a row just fixed stays marked
  // when the player moves between the readiness views.
  const packageList = usePackageListLayout();
  const readiness = useReadinessActions(setView);
  const { signInBusy, signInError, signIn, cancelSignIn, refreshRoles, signOut } = useSignIn();
  const { signInBannerDismissed, dismissSignInBanner } = useSignInBannerDismissal();
  const { scoutHandoff, launchScout, consumeScoutHandoff } = useScoutHandoff(setView);

  if (!firstRunComplete) {
    return (
      <TooltipProvider>
        <FirstRunSetupPanel onComplete={completeFirstRun} />
      </TooltipProvider>
    );
  }

  const signInControls = {
    signInBusy,
    signInError,
    onSignIn: signIn,
    onCancelSignIn: cancelSignIn,
    onRefreshRoles: refreshRoles,
  };
  const gate = (key: "recruit-tools" | "boss-tools" | "raid-coach", content: React.ReactNode) => {
    if (canUseFeature(viewer, featureGates, key)) return content;
    const card = ACCESS_CARDS[key]!;
    const subText = key === "boss-tools" && !isSignedIn(viewer) ? BOSS_TOOLS_SIGNED_OUT_SUBTEXT : undefined;
    return (
      <AccessGate
        viewer={viewer}
        requiredTier={requiredTierFor(featureGates, key)}
        {...card}
        subText={subText}
        {...signInControls}
      />
    );
  };
  const coachAllowed = canUseFeature(viewer, featureGates, "raid-coach");

  return (
    <TooltipProvider delayDuration={0}>
      <SidebarProvider defaultOpen style={{ "--sidebar-width": "220px" } as React.CSSProperties}>
        <SkipLink />
        <SidebarNav
          view={view}
          onViewChange={setView}
          attentionCount={summary.requiredAttention.length}
          viewer={readViewer}
          featureGates={featureGates}
        />
        <SidebarInset className="qmw-workspace">
          {isMobile && (
            <div className="qmw-mobile-bar">
              <SidebarTrigger />
              <span className="h3">Quillmarrow</span>
            </div>
          )}
          {(readViewer === null || readViewer.state === "signed-out") && !signInBannerDismissed && (
            <SignInBanner
              checking={readViewer === null}
              signInBusy={signInBusy}
              signInError={signInError}
              onSignIn={() => void signIn()}
              onCancel={cancelSignIn}
              onDismiss={dismissSignInBanner}
            />
          )}
          {updateBannerVersion !== null && (
            <UpdateBanner
              version={updateBannerVersion}
              onOpen={() => setView("settings")}
              onDismiss={dismissUpdateBanner}
            />
          )}
          <ScrollArea className="qmw-scroll" viewportRef={viewportRef}>
            <div className="qmw-view" data-view={view} id={VIEW_REGION_ID} tabIndex={-1}>
              {view === "check" && (
                <RaidCheckView
                  scan={scan}
                  actions={readiness}
                  busy={busy}
                  onScan={readiness.scanNow}
                  onOpenSettings={() => setView("settings")}
                />
              )}
              {view === "packages" && (
                <PackagesView
                  rows={scan.packageRows}
                  cleanupSuggestions={scan.cleanupSuggestions}
                  layout={packageList}
                  actions={readiness}
                  busy={busy}
                />
              )}
              {view === "scout" &&
                gate(
                  "recruit-tools",
                  <RecruitScoutView handoff={scoutHandoff} onHandoffConsumed={consumeScoutHandoff} />,
                )}
              {view === "presets" && <ConfigsView />}
              {view === "raid-signups" && (
                <RaidSignupsView
                  canScout={canUseFeature(viewer, featureGates, "recruit-tools")}
                  onLaunchScout={launchScout}
                />
              )}
              {view === "bosses" && gate("boss-tools", <BossToolsView />)}
              {coachAllowed ? (
                <div hidden={view !== "coach"}>
                  <Suspense fallback={null}>
                    <CoachView />
                  </Suspense>
                </div>
              ) : (
                view === "coach" && gate("raid-coach", null)
              )}
              {view === "settings" && (
                <SettingsView
                  account={{ viewer, onSignOut: signOut, ...signInControls }}
                  onCheckForUpdate={checkForUpdate}
                  onReplaySetup={replaySetup}
                  onReplayTour={replayTour}
                />
              )}
            </div>
          </ScrollArea>
          <StatusLine view={view} readiness={summary.state} />
        </SidebarInset>
      </SidebarProvider>
      <ProductTour
        open={tour.tourOpen}
        stepIndex={tour.stepIndex}
        view={tourViewOf(view)}
        onViewChange={setView}
        advance={tour.advance}
        skip={tour.skip}
        onCloseAutoFocus={tour.returnFocus}
      />
      <TourCompleteDialog
        open={tour.completeOpen}
        onDone={() => tour.dismissComplete("check")}
        onDismiss={() => tour.dismissComplete()}
        onCloseAutoFocus={tour.returnFocus}
      />
    </TooltipProvider>
  );
}
