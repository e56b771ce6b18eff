import { useLayoutEffect, useRef, useState, type ComponentProps } from "react";
import { cn } from "@/kit/cn";
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from "@/kit/tooltip";

type TruncatedTextProps = Omit<ComponentProps<"span">, "children"> & {
  text: string;
  // One line cut with an ellipsis, or at most two lines.
  lines?: 1 | 2;
  // Where one line is cut: at its end, or at its start for a path, whose end is what names it.
  cutAt?: "end" | "start";
};

// A text cut to its box. Once it is cut, it takes focus and shows the whole text in a tooltip on hover
// and on focus, so no part of it is out of reach; while it fits it is plain text.
export function TruncatedText({ text, lines = 1, cutAt = "end", className, ...props }: TruncatedTextProps) {
  // A ref, not state: the first measure runs in the commit that adds the text, without a render more.
  const element = useRef<HTMLSpanElement>(null);
  const [cut, setCut] = useState(false);
  const [open, setOpen] = useState(false);
  // The tooltip stays while the text has focus (focusing it may scroll the view, which would close it),
  // until Escape dismisses it (the tooltip's own Escape comes first and is refused like the scroll).
  const dismissed = useRef(false);
  const changeOpen = (next: boolean) => {
    if (!next && !dismissed.current && element.current !== null && document.activeElement === element.current) return;
    setOpen(next);
  };

  useLayoutEffect(() => {
    const span = element.current;
    if (!span) return;
    const measure = () =>
      setCut(lines === 1 ? span.scrollWidth > span.clientWidth + 1 : span.scrollHeight > span.clientHeight + 1);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(span);
    return () => observer.disconnect();
  }, [lines, text]);

  return (
    <TooltipProvider delayDuration={0}>
      <Tooltip open={cut && open} onOpenChange={changeOpen}>
        <TooltipTrigger asChild>
          <span
            ref={element}
            data-slot="truncated-text"
            data-truncated={cut || undefined}
            tabIndex={cut ? 0 : undefined}
            onFocus={() => (dismissed.current = false)}
            onKeyDown={(event) => {
              if (event.key !== "Escape") return;
              dismissed.current = true;
              setOpen(false);
            }}
            className={cn(
              "block min-w-0",
              lines === 1 ? "truncate" : "line-clamp-2 break-words",
              cutAt === "start" && "truncate-start",
              className,
            )}
            {...props}
          >
            {/* Cut at its start, the line runs right to left; the text itself still reads left to right. */}
            {cutAt === "start" ? <bdi dir="ltr">{text}</bdi> : text}
          </span>
        </TooltipTrigger>
        {/* Only a cut text has a tooltip to show. */}
        {cut && <TooltipContent className="max-w-[min(28rem,calc(100vw-2rem))] break-words">{text}</TooltipContent>}
      </Tooltip>
    </TooltipProvider>
  );
}
