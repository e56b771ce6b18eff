import * as DialogPrimitive from "@radix-ui/react-dialog";
import { ChevronRight } from "lucide-react";
import { useEffect, useEffectEvent, useLayoutEffect, useRef, useState, type CSSProperties } from "react";
import type { ViewId } from "@/shared/viewId";
import { InGamePreview } from "@/app/tour/InGamePreview";
import { TOUR_STEPS, tourEyebrow } from "@/app/tour/steps";
import { holeAround, tipBox, tipPosition, type Rect } from "@/app/tour/tipPosition";
import { Button } from "@/kit/button";
import { cn } from "@/kit/cn";

const FALLBACK_MS = 700;
const RETRY_MS = 32;

type ProductTourProps = {
  open: boolean;
  stepIndex: number;
  view: ViewId;
  onViewChange: (view: ViewId) => void;
  advance: (delta: number) => void;
  skip: () => void;
  // Where focus goes as the tour closes.
  onCloseAutoFocus: (event: Event) => void;
};

// Settles once every finite animation of the page has run (the looping ones never end).
function entrancesEnded(): Promise<unknown> {
  const running = document.getAnimations?.() ?? [];
  const finite = running.filter((animation) => animation.effect?.getComputedTiming().endTime !== Infinity);
  return Promise.all(finite.map((animation) => animation.finished.catch(() => undefined)));
}

// Finds the step's target, retrying while the view draws it; after a while the tip shows without a hole.
// A measurement belongs to one step and view, so a new step never borrows the last one's hole.
function useTargetRect(open: boolean, stepIndex: number, view: ViewId) {
  const key = `${open}:${stepIndex}:${view}`;
  const [measured, setMeasured] = useState<{ key: string; rect: Rect | null; tipShown: boolean }>({
    key: "",
    rect: null,
    tipShown: false,
  });

  useEffect(() => {
    if (!open) return;
    const step = TOUR_STEPS[stepIndex];
    let retry: number | undefined;
    let found = false;
    let live = true;
    const show = (rect: Rect | null) => setMeasured({ key, rect, tipShown: true });
    const fallback = window.setTimeout(() => {
      if (!found) show(null);
    }, FALLBACK_MS);

    const measure = () => {
      window.clearTimeout(retry);
      if (!step.target) {
        show(null);
        return;
      }
      const element = document.querySelector(step.target);
      const box = element?.getBoundingClientRect();
      if (!box || (box.width === 0 && box.height === 0)) {
        retry = window.setTimeout(measure, RETRY_MS);
        return;
      }
      window.clearTimeout(fallback);
      show({ top: box.top, left: box.left, width: box.width, height: box.height });
      if (!found) {
        found = true;
        // A view slides in as it opens; the hole follows the target to where it comes to rest.
        void entrancesEnded().then(() => live && measure());
      }
    };

    measure();
    const frame = window.requestAnimationFrame(measure);
    window.addEventListener("resize", measure);
    return () => {
      live = false;
      window.clearTimeout(fallback);
      window.clearTimeout(retry);
      window.cancelAnimationFrame(frame);
      window.removeEventListener("resize", measure);
    };
  }, [key, open, stepIndex]);

  return measured.key === key ? measured : { rect: null, tipShown: false };
}

// The card's rendered height, followed as its content and the window change.
function useMeasuredHeight(element: HTMLElement | null) {
  const [height, setHeight] = useState<number | null>(null);
  useLayoutEffect(() => {
    if (!element) return;
    const update = () => setHeight(element.offsetHeight);
    update();
    const observer = new ResizeObserver(update);
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return height;
}

export function ProductTour({
  open,
  stepIndex,
  view,
  onViewChange,
  advance,
  skip,
  onCloseAutoFocus,
}: ProductTourProps) {
  const step = TOUR_STEPS[stepIndex];

  // Only a change of step or of open asks for the step's view.
  const showStepView = useEffectEvent(() => {
    if (step.view !== view) onViewChange(step.view);
  });
  useEffect(() => {
    if (open) showStepView();
  }, [open, stepIndex]);

  const { rect, tipShown } = useTargetRect(open, stepIndex, view);
  const [tipElement, setTipElement] = useState<HTMLDivElement | null>(null);
  const tipHeight = useMeasuredHeight(tipElement);

  // Escape is the dialog's own (it skips); Enter acts on a focused button itself and moves on only
  // from anywhere else in the tour.
  useEffect(() => {
    if (!open) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const onControl = event.target instanceof Element && event.target.closest("button, a[href], input, textarea");
      if ((event.key === "Enter" && !onControl) || event.key === "ArrowRight") advance(1);
      else if (event.key === "ArrowLeft") advance(-1);
      else return;
      event.preventDefault();
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, [open, advance]);

  // Focus goes to the card's main button once the card shows, on every step.
  const mainButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (open && tipShown) mainButton.current?.focus();
  }, [open, tipShown, stepIndex]);
  // Until the card shows, the layer itself holds focus.
  const holdFocus = (event: Event) => {
    event.preventDefault();
    (event.currentTarget as HTMLElement | null)?.focus();
  };

  if (!open) return null;

  const hole = rect ? holeAround(rect) : null;
  const viewport = { width: window.innerWidth, height: window.innerHeight };
  const position = tipPosition(hole, step.placement, viewport, tipBox(tipHeight));
  const last = stepIndex === TOUR_STEPS.length - 1;
  const centred = position.placement === "center";
  // A centred card is placed by the layer's grid, not by a transform: the card's entrance animation owns transform.
  const tipStyle: CSSProperties | undefined = centred
    ? undefined
    : { top: position.top, bottom: position.bottom, left: position.left, right: position.right };
  const title = <DialogPrimitive.Title className="h3 qmw-tour-title">{step.title}</DialogPrimitive.Title>;
  const body = <DialogPrimitive.Description className="lede">{step.body}</DialogPrimitive.Description>;

  return (
    <DialogPrimitive.Root open onOpenChange={(stillOpen) => !stillOpen && skip()}>
      <DialogPrimitive.Portal>
        <DialogPrimitive.Content
          className="qmw-tour"
          data-step={step.id}
          onOpenAutoFocus={holdFocus}
          onCloseAutoFocus={onCloseAutoFocus}
        >
          <svg className="qmw-tour-veil" width="100%" height="100%" aria-hidden="true">
            <defs>
              <mask id="qmw-tour-hole">
                <rect width="100%" height="100%" fill="white" />
                {hole && (
                  <rect x={hole.left} y={hole.top} width={hole.width} height={hole.height} rx={10} fill="black" />
                )}
              </mask>
            </defs>
            <rect width="100%" height="100%" fill="rgb(4 7 8 / 0.72)" mask="url(#qmw-tour-hole)" />
          </svg>
          {tipShown && hole && (
            <div
              className="qmw-tour-ring"
              style={{ top: hole.top, left: hole.left, width: hole.width, height: hole.height }}
            />
          )}
          {tipShown ? (
            <div className={cn("qmw-tour-tip-layer", centred && "is-centred")}>
              <div
                ref={setTipElement}
                className="qmw-tour-tip qmw-card fade-up"
                style={tipStyle}
                data-placement={position.placement}
              >
                {step.inGamePreview && <InGamePreview />}
                <div className="eyebrow">{tourEyebrow(stepIndex)}</div>
                {title}
                {body}
                <div className="qmw-tour-dots" aria-hidden="true">
                  {TOUR_STEPS.map((item, index) => (
                    <span
                      key={item.id}
                      className={cn(
                        "qmw-tour-dot",
                        index === stepIndex && "is-current",
                        index < stepIndex && "is-done",
                      )}
                    />
                  ))}
                </div>
                <div className="qmw-tour-actions">
                  <Button size="sm" variant="ghost" onClick={skip}>
                    Skip all
                  </Button>
                  <div className="flex gap-2">
                    {stepIndex > 0 && (
                      <Button size="sm" variant="outline" onClick={() => advance(-1)}>
                        Back
                      </Button>
                    )}
                    <Button ref={mainButton} size="sm" onClick={() => advance(1)}>
                      {last ? "Finish" : (step.button ?? "Next")}
                      {!last && <ChevronRight />}
                    </Button>
                  </div>
                </div>
              </div>
            </div>
          ) : (
            <div className="sr-only">
              {title}
              {body}
            </div>
          )}
        </DialogPrimitive.Content>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}
