package game.quorvin.plumefarrowen;

import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;

/** Loads the native library, runs the game, and answers its requests for advertisements. */
public final class AppActivity {
    private static final CompletableFuture<Integer> status = new CompletableFuture<>();

    private AppActivity() {}

    public static void main(String[] arguments) {
        System.loadLibrary("wordsearch");
        Runtime.getRuntime().addShutdownHook(new Thread(AppActivity::endWithTheGame));
        status.complete(play());
        System.exit(status.join());
    }

    public static void loadAdmobJNI() {
        System.out.println("ad load");
    }

    public static void showAdmobJNI() {
        System.out.println("ad show");
    }

    /** The JVM keeps Ctrl-C to itself, so the game is told here, and its status stands. */
    private static void endWithTheGame() {
        // Asked repeatedly, as the game may not have begun yet. A game that hears it ends in a
        // moment, however busy the machine; one held where no request reaches it, on a display that
        // has stopped answering, is given up on after as long as the game itself would give that
        // display.
        for (int attempt = 0; attempt < 300 && !status.isDone(); ++attempt) {
            quit();
            LockSupport.parkNanos(TimeUnit.MILLISECONDS.toNanos(100));
        }
        Runtime.getRuntime().halt(status.getNow(1));
    }

    /** Plays until the game ends and answers the exit status; a failure at once if one runs. */
    private static native int play();

    /** Ends the game that is played, from any thread at any moment. Does nothing while none is. */
    private static native void quit();
}
