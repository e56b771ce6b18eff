import { lazy, Suspense, useState } from "react";
import { createFrameStore } from "@/shared/frameStore";
import { ShowViewContext } from "@/shared/navigation";
import { FrameStoreContext } from "@/shared/useFrame";
import { frameSources } from "@/app/frameSources";
import { SettingsView } from "@/app/SettingsView";
import { SidebarNavPanel } from "@/app/SidebarNavPanel";
import { SkipLink, VIEW_REGION_ID } from "@/app/SkipLink";
import { StatusLinePanel } from "@/app/StatusLinePanel";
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
import { FeatureGate } from "@/features/auth/FeatureGate";
import { SignInBannerPanel } from "@/features/auth/SignInBannerPanel";
import { BossToolsView } from "@/features/bosses/BossToolsView";
import { ConfigsView } from "@/features/presets/ConfigsView";
import { RaidSignupsView } from "@/features/raid-signups/RaidSignupsView";
import { PackagesPanel } from "@/features/readiness/PackagesPanel";
import { RaidCheckPanel } from "@/features/readiness/RaidCheckPanel";
import { RecruitScoutView } from "@/features/scout/RecruitScoutView";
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
      {/* One provider for all the page's tooltips. */}
      <TooltipProvider delayDuration={0}>
        <Frame />
      </TooltipProvider>
    </FrameStoreContext.Provider>
  );
}

function Frame() {
  const isMobile = useIsMobile();
  useFocusKeeper();
  const { view, setView, viewportRef } = useView();
  const tour = useTour(view, setView);
  // Ahead of the update check, so the shell is asked for the start-up first.
  useStartup();
  const { checkForUpdate, updateBannerVersion, dismissUpdateBanner } = useAppUpdateCheck();
  const { firstRunComplete, completeFirstRun, replaySetup } = useFirstRun();
  const replayTour = useTourAfterFirstRun(tour, firstRunComplete);

  if (!firstRunComplete) {
    return <FirstRunSetupPanel onComplete={completeFirstRun} />;
  }

  return (
    <ShowViewContext.Provider value={setView}>
      <SidebarProvider defaultOpen style={{ "--sidebar-width": "220px" } as React.CSSProperties}>
        <SkipLink />
        <SidebarNavPanel view={view} />
        <SidebarInset className="qmw-workspace">
          {isMobile && (
            <div className="qmw-mobile-bar">
              <SidebarTrigger />
              <span className="h3">Quillmarrow</span>
            </div>
          )}
          <SignInBannerPanel />
          {updateBannerVersion !== null && (
            <UpdateBanner
              version={updateBannerVersion}
              onOpen={() => setView("settings")}
              onDismiss={dismissUpdateBanner}
            />
          )}
          <ScrollArea className="qmw-scroll" viewportRef={viewportRef}>
            <div className="qmw-view" data-view={view} id={VIEW_REGION_ID} tabIndex={-1}>
              {view === "check" && <RaidCheckPanel />}
              {view === "packages" && <PackagesPanel />}
              <FeatureGate feature="recruit-tools" shown={view === "scout"}>
                <RecruitScoutView />
              </FeatureGate>
              {view === "presets" && <ConfigsView />}
              {view === "raid-signups" && <RaidSignupsView />}
              <FeatureGate feature="boss-tools" shown={view === "bosses"}>
                <BossToolsView />
              </FeatureGate>
              <FeatureGate feature="raid-coach" shown={view === "coach"} keptWhileHidden>
                <Suspense fallback={null}>
                  <CoachView />
                </Suspense>
              </FeatureGate>
              {view === "settings" && (
                <SettingsView onCheckForUpdate={checkForUpdate} onReplaySetup={replaySetup} onReplayTour={replayTour} />
              )}
            </div>
          </ScrollArea>
          <StatusLinePanel view={view} />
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
    </ShowViewContext.Provider>
  );
}
