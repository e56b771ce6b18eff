import { ExternalLink, RotateCcw, Undo2 } from "lucide-react";
import { Fragment, useState, type ReactNode } from "react";
import { Button } from "@/kit/button";
import { cn } from "@/kit/cn";
import { PageHeader } from "@/kit/page-header";
import { StatusBadge } from "@/kit/status";
import { ToggleGroup, ToggleGroupItem } from "@/kit/toggle-group";
import {
  applySquareClick,
  recommendBoard,
  undoClaim,
  type BoardRecommendation,
  type BoardState,
  type ClickMode,
} from "@/features/bosses/board";
import { openBoardOverlay } from "@/features/bosses/overlay";
import { useBoardState } from "@/features/bosses/useBoardState";

const SQUARES = [1, 2, 3, 4, 5, 6, 7, 8, 9];

export type OverlayChrome = (controls: { reset: () => void; undo: () => void; canUndo: boolean }) => ReactNode;

type AverzianBoardCoachProps = { variant?: "embedded" | "overlay"; chrome?: OverlayChrome };

function squareTags(square: number, board: BoardState, advice: BoardRecommendation): string[] {
  const tags: string[] = [];
  const claimIndex = board.claimHistory.indexOf(square);
  if (board.claimed.includes(square)) tags.push(`Claim ${claimIndex + 1}`);
  if (board.active.includes(square)) tags.push("Active");
  if (advice.breakTargets.includes(square)) tags.push("Break");
  if (advice.letClaim === square) tags.push("Claim next");
  if (advice.immediateLossSquares.includes(square)) tags.push("Loss");
  return tags;
}

function BoardGrid({
  board,
  advice,
  onClick,
  overlay,
}: {
  board: BoardState;
  advice: BoardRecommendation;
  onClick: (square: number) => void;
  overlay: boolean;
}) {
  return (
    <div className={cn("board-grid", overlay && "board-grid-overlay")} role="group" aria-label="Averzian board squares">
      {SQUARES.map((square) => {
        const tags = squareTags(square, board, advice);
        return (
          <button
            key={square}
            type="button"
            // The name holds what the square shows: its number and, in the main window, its tags.
            aria-label={[`Square ${square}`, ...(overlay ? [] : tags)].join(", ")}
            onClick={() => onClick(square)}
            className={cn(
              "board-square",
              board.claimed.includes(square) && "is-claimed",
              board.active.includes(square) && "is-active",
              advice.breakTargets.includes(square) && "is-break",
              advice.letClaim === square && "is-let-claim",
              advice.immediateLossSquares.includes(square) && "is-loss",
              advice.checkmate && advice.immediateLossSquares.includes(square) && "is-checkmate",
            )}
          >
            {/* The blanks between the pieces are not drawn; they keep the words of the name apart. */}
            <span className="board-square-number mono">{square}</span>{" "}
            {!overlay && (
              <span className="board-square-tags">
                {tags.map((tag) => (
                  <Fragment key={tag}>
                    <span className="board-square-tag">{tag}</span>{" "}
                  </Fragment>
                ))}
              </span>
            )}
          </button>
        );
      })}
    </div>
  );
}

function Callout({ board, advice }: { board: BoardState; advice: BoardRecommendation }) {
  if (advice.status !== "ready") {
    return (
      <div className="board-callout qmw-card" data-status={advice.status}>
        <StatusBadge
          kind={advice.status === "invalid" ? "missing" : "idle"}
          text={advice.status === "invalid" ? "Correct" : "Input"}
        />
        {advice.status === "needs-active" && (
          <div className="board-row">
            <span>Clicks left</span>
            <span className="mono">{Math.max(0, 3 - board.active.length)}</span>
          </div>
        )}
        <p className="board-message">{advice.message}</p>
      </div>
    );
  }
  return (
    <div className={cn("board-callout qmw-card", advice.checkmate && "is-checkmate")} data-status="ready">
      <StatusBadge kind={advice.checkmate ? "update" : "ready"} text={advice.checkmate ? "Checkmate" : "Ready"} />
      <div className="board-row">
        <span>Break</span>
        <span className="mono">{advice.breakTargets.join(" + ")}</span>
      </div>
      <div className="board-row">
        <span>Let claim</span>
        <span className="mono">{advice.letClaim ?? "-"}</span>
      </div>
      {advice.immediateLossSquares.length > 0 && (
        <div className="board-row board-muted">
          <span>Immediate loss</span>
          <span className="mono">{advice.immediateLossSquares.join(", ")}</span>
        </div>
      )}
      <p className="board-message">
        {"Click the square that actually gets claimed to record it. Highlighted " +
          (advice.letClaim ?? "-") +
          " is the call."}
      </p>
    </div>
  );
}

function OverlayStrip({ board, advice }: { board: BoardState; advice: BoardRecommendation }) {
  if (advice.status === "needs-active")
    return <div className="board-strip">Mark {Math.max(0, 3 - board.active.length)} more</div>;
  if (advice.status === "invalid") return <div className="board-strip">{advice.message}</div>;
  return (
    <div className={cn("board-strip", advice.checkmate && "is-checkmate")}>
      <span>
        Break <b>{advice.breakTargets.join(" + ")}</b>
      </span>
      <span>
        Claim <b>{advice.letClaim ?? "-"}</b>
      </span>
    </div>
  );
}

export function AverzianBoardCoach({ variant = "embedded", chrome }: AverzianBoardCoachProps) {
  const { board, setBoard, reset } = useBoardState();
  const [mode, setMode] = useState<ClickMode>("active");
  const advice = recommendBoard(board);
  const click = (square: number) => setBoard((current) => applySquareClick(current, square, mode));
  const undo = () => setBoard(undoClaim);
  const canUndo = board.claimHistory.length > 0;

  if (variant === "overlay") {
    return (
      <div className="board-overlay">
        {chrome?.({ reset, undo, canUndo })}
        <BoardGrid board={board} advice={advice} onClick={click} overlay />
        <OverlayStrip board={board} advice={advice} />
      </div>
    );
  }

  return (
    <div className="board-coach">
      <PageHeader
        eyebrow="Averzian Board Coach"
        title="Call the two breaks."
        level={2}
        actions={
          <>
            <ToggleGroup
              type="single"
              size="sm"
              variant="outline"
              value={mode}
              onValueChange={(value) => value && setMode(value as ClickMode)}
            >
              <ToggleGroupItem value="active">Active</ToggleGroupItem>
              <ToggleGroupItem value="claimed">Claimed</ToggleGroupItem>
            </ToggleGroup>
            <Button size="sm" variant="outline" onClick={reset}>
              <RotateCcw />
              Reset
            </Button>
            <Button size="sm" variant="outline" onClick={undo} disabled={!canUndo}>
              <Undo2 />
              Undo claim
            </Button>
            <Button size="sm" variant="outline" onClick={() => void openBoardOverlay()}>
              <ExternalLink />
              Snap out
            </Button>
          </>
        }
      />
      <div className="board-layout">
        <BoardGrid board={board} advice={advice} onClick={click} overlay={false} />
        <div className="board-side">
          <Callout board={board} advice={advice} />
          <div className="board-history qmw-card">
            <div className="board-row">
              <span className="eyebrow">Claimed over pull</span>
              <span className="mono">{board.claimHistory.length}/9</span>
            </div>
            {board.claimHistory.length === 0 ? (
              <p className="board-muted">No portals claimed yet.</p>
            ) : (
              <ol className="board-history-list">
                {board.claimHistory.map((square, index) => (
                  <li key={square} className="mono">
                    {index + 1}: {square}
                  </li>
                ))}
              </ol>
            )}
          </div>
        </div>
      </div>
      <div className="board-legend">
        {[
          ["is-active", "Active square"],
          ["is-claimed", "Claimed portal"],
          ["is-break", "Break target"],
          ["is-let-claim", "Let claim"],
        ].map(([look, label]) => (
          <span key={label} className="board-legend-item">
            <span className={cn("board-legend-swatch", look)} />
            {label}
          </span>
        ))}
      </div>
    </div>
  );
}
